/// Serves the demonstration catalogue and runs the program against it, away from the user's own data and
/// keyring.

#include "demo_catalog.h"
#include "testing/isolation.h"
#include "testing/paths.h"

#include "vesko_play/platform/user_folders.h"
#include "vesko_play/services/profiles/access_store.h"
#include "vesko_play/services/profiles/profile_ids.h"
#include "vesko_play/support/environment.h"

#include <QGuiApplication>
#include <QProcess>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace vesko::demo {
namespace {

using test::XtreamServer;

constexpr std::chrono::milliseconds POLL_INTERVAL{100};

std::atomic<bool> interrupted = false;

struct Options {
    bool serve_only = false;
    bool reference = false;
    std::string program = (test::binary_dir() / "VeskoPlay").string();
};

/// As the tests are isolated, but the program still has to find the display, the sound and the desktop's
/// settings.
void isolate(const test::TempDir& home)
{
    const test::ScopedVariable runtime("XDG_RUNTIME_DIR", environment_variable("XDG_RUNTIME_DIR"));
    const test::ScopedVariable settings("XDG_CONFIG_HOME", environment_variable("XDG_CONFIG_HOME"));
    // The log goes away with the data folder unless it was sent elsewhere.
    const test::ScopedVariable log("VESKO_LOG_PATH", environment_variable("VESKO_LOG_PATH"));
    test::isolate_process(home);
}

void create_profiles(const XtreamServer& server)
{
    const auto vault = platform::open_credential_vault(platform::user_folders().data);
    AccessStore store(*vault);
    const auto mascot = test::source_dir() / "resources/avatars/mascots/nina.png";
    const bool saved = store.save_xtream_profile(PROFILE_IDS[0], "Ana", server.url(), XtreamServer::USERNAME,
                                                 XtreamServer::PASSWORD)
                       && store.save_profile_avatar(PROFILE_IDS[0], mascot.string(), "nina")
                       && store.save_m3u_profile(PROFILE_IDS[1], "Lista M3U", server.playlist_url());
    if (!saved) {
        throw std::runtime_error("the profile could not be saved");
    }
}

void print_access(const XtreamServer& server)
{
    fmt::print("Server:   {}\nUser:     {}\nPassword: {}\nPlaylist: {}\n", server.url(),
               XtreamServer::USERNAME, XtreamServer::PASSWORD, server.playlist_url());
    std::fflush(stdout);
}

int run_program(const std::string& file)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QString::fromStdString(file), {});
    if (!program.waitForStarted()) {
        throw std::runtime_error(fmt::format("{} could not be started", file));
    }
    while (program.state() != QProcess::NotRunning) {
        if (!program.waitForFinished(static_cast<int>(POLL_INTERVAL.count())) && interrupted) {
            program.terminate();
        }
    }
    return interrupted ? 0 : program.exitCode();
}

int run(const Options& options)
{
    const test::TempDir home;
    isolate(home);

    // Drawing text takes an application but no display. Said here, it is not inherited by the program.
    std::array<std::string, 3> words{"vesko-demo", "-platform", "offscreen"};
    std::array<char*, 4> arguments{words[0].data(), words[1].data(), words[2].data(), nullptr};
    int count = words.size();
    const QGuiApplication application(count, arguments.data());

    XtreamServer server;
    test::MetadataSources sources;
    serve_demo(server, sources, options.reference ? CatalogSize::Reference : CatalogSize::Small);
    // Films need a User-Agent of the user's own, which the program is not given here.
    const metadata::MetadataConfig stand_ins = sources.config(home.path());
    const test::ScopedVariable tvmaze("METADATA_TVMAZE_URL", stand_ins.tvmaze_url);
    const test::ScopedVariable wikidata("METADATA_WIKIDATA_URL", stand_ins.wikidata_url);
    const test::ScopedVariable wikipedia("METADATA_WIKIPEDIA_URL", stand_ins.wikipedia_url);
    print_access(server);
    if (!options.serve_only) {
        create_profiles(server);
        return run_program(options.program);
    }
    while (!interrupted) {
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
    return 0;
}

} // namespace
} // namespace vesko::demo

int main(int argc, char** argv)
{
    try {
        vesko::demo::Options options;
        CLI::App command("Runs Vesko Play against an invented catalogue, on a throw-away data folder.");
        command.add_flag("--serve-only", options.serve_only,
                         "Only serve, until interrupted, and print the access");
        command.add_flag("--reference", options.reference,
                         "Serve the 150,000-title catalogue and the 500,000-entry playlist");
        command.add_option("--program", options.program,
                           "Start this in place of the program of the same build");
        CLI11_PARSE(command, argc, argv);

        // Leaving by way of main removes the data folder.
        for (const int signal : {SIGINT, SIGTERM}) {
            std::signal(signal, [](int) { vesko::demo::interrupted = true; });
        }
        return vesko::demo::run(options);
    } catch (const std::exception& error) {
        fmt::print(stderr, "vesko-demo: {}\n", error.what());
        return 1;
    }
}
