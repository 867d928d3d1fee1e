/*
 * Runs the benchmark in one of two roles, chosen by whether a scenario is named on the command
 * line. Without one, the selected suites are measured, their figures gathered in one map and
 * printed as a table. With one, this process becomes the measured program, runs that scenario and
 * prints its figures as JSON. Standard output carries results only, while progress and errors go
 * to standard error.
 */
#include "bench/measured_program.h"
#include "bench/report.h"
#include "bench/scenarios.h"
#include "bench/suites.h"

#include "vesko_play/platform/user_folders.h"
#include "vesko_play/startup.h"
#include "vesko_play/support/app_logging.h"
#include "vesko_play/support/bulk_allocation.h"
#include "vesko_play/support/json.h"

#include <QCoreApplication>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <exception>
#include <set>
#include <string>

namespace vesko::bench {
namespace {

// What the command line sets. An empty `only` stands for the suites that run by default, and an
// empty `scenario` for the role that runs suites.
struct Options {
    std::set<std::string> only;
    int runs = 3;
    bool all_figures = false;
    std::string scenario;
    std::string url;
};

void measure_scenario(const Options& options, int& argc, char** argv)
{
    // Must come before the program is constructed, because Qt picks its platform plugin while the
    // application object is being made.
    if (!shows_window(options.scenario)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    configure_application_logging(default_log_path(platform::user_folders().data));
    route_qt_messages();
    MeasuredProgram program(argc, argv, interface_of(options.scenario));
    fmt::print("{}\n", dump_json(run_scenario(options.scenario, program, options.url)));
}

void measure_suites(const Options& options, int& argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    // The stand-ins make and copy lists of a hundred megabytes, as a catalogue's preparation does, and keep
    // their memory out of the figures, which each scenario's own process gives.
    const BulkAllocation stand_ins;
    Figures figures;
    for (const auto& [name, suite] : suites()) {
        if (options.only.empty() ? suite.by_default : options.only.contains(name)) {
            fmt::print(stderr, "Measuring: {}\n", name);
            // Merging keeps the value already there when two suites give a figure the same name.
            figures.merge(suite.measure(options.runs));
        }
    }
    fmt::print("{}", report(figures));
    // Without the flag this walks an empty map and prints nothing.
    for (const auto& [name, value] : options.all_figures ? figures : Figures()) {
        fmt::print("{} {:.1f}\n", name, value);
    }
}

} // namespace
} // namespace vesko::bench

int main(int argc, char** argv)
try {
    using namespace vesko::bench;

    Options options;
    CLI::App command("Measures the program against its speed and memory budgets.");
    command.add_option("--only", options.only, "Run only these suites")->check(CLI::IsMember(suites()));
    command.add_option("--runs", options.runs, "Report the median of so many runs")
        ->check(CLI::PositiveNumber);
    command.add_flag("--all-figures", options.all_figures, "List every figure below the table");
    // How the benchmark starts itself for one scenario.
    command.add_option("--scenario", options.scenario)->group("");
    command.add_option("--url", options.url)->group("");
    // Leaves `main` here, with the parser's own exit code, after a help request or a bad argument.
    CLI11_PARSE(command, argc, argv);

    (options.scenario.empty() ? measure_suites : measure_scenario)(options, argc, argv);
    return 0;
} catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
}
