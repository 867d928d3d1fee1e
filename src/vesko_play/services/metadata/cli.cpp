/*
 * Turns a command line into one run of the metadata service and an exit status. The parser fills a
 * single Arguments, the subcommand picks the function that reads it, and that function prints one
 * JSON document to the output stream. Errors stop at three levels: wrong usage at the parser, what
 * the operator can mend in run_reporting, and the rest in the handler around the whole of
 * run_command_line.
 */
#include "vesko_play/services/metadata/cli.h"

#include "vesko_play/services/metadata/catalog_file.h"
#include "vesko_play/services/metadata/errors.h"
#include "vesko_play/services/metadata/metadata_service.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/json.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/text.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace vesko::metadata {
namespace {

/// Outside the package, whose lines go to the metadata log alone.
constexpr Logger LOG("vesko-metadata");

constexpr int SUCCESS = 0;
constexpr int NOT_FOUND = 1;
constexpr int UNFORESEEN = 1;
constexpr int FAILURE = 2;

struct Arguments {
    std::string name;
    std::optional<std::string> type;
    bool refresh = false;
    std::string input;
    std::string output;
};

void build_parser(CLI::App& parser, Arguments& arguments)
{
    parser.require_subcommand(1);
    parser.failure_message(CLI::FailureMessage::help);

    CLI::App* single = parser.add_subcommand("single", "Busca um filme ou uma série");
    single->add_option("name", arguments.name, "Nome recebido do servidor IPTV")->required();
    // Left out, it stays empty rather than defaulting to one kind, and the service is asked
    // without a type.
    single->add_option("--type", arguments.type)->check(CLI::IsMember({"movie", "series"}));
    single->add_flag("--refresh", arguments.refresh, "Ignora cache fresco");

    CLI::App* catalog = parser.add_subcommand("catalog", "Enriquece uma lista JSON");
    catalog->add_option("input", arguments.input, "Arquivo JSON de entrada")->required();
    catalog->add_option("--output", arguments.output, "Arquivo opcional com os itens enriquecidos");
}

void print(std::ostream& out, const Json& value)
{
    // The flush makes a full disk or a closed pipe show up here, while it can still change the
    // exit status, and not after the program has returned.
    if (!(out << dump_json(value, {.indent = 2}) << '\n' << std::flush)) {
        throw std::system_error(std::make_error_code(std::errc::io_error), "saída padrão");
    }
}

int run_single(MetadataService& service, const Arguments& arguments, std::ostream& out)
{
    const auto found =
        service.buscar_metadata(text::mend_utf8(arguments.name), arguments.type, arguments.refresh);
    print(out, found ? found->to_dict() : Json());
    return found ? SUCCESS : NOT_FOUND;
}

int run_catalog(MetadataService& service, const Arguments& arguments, std::ostream& out)
{
    std::vector<Json> entries = load_catalog(files::path_from_utf8(arguments.input));
    const CatalogEnrichmentResult summary = service.enriquecer_catalogo(entries);
    // Written before the summary and whatever it counts: with errors among the entries the file is
    // still saved, and the status is 2.
    if (!arguments.output.empty()) {
        save_catalog(files::path_from_utf8(arguments.output), entries);
    }
    print(out, summary.to_dict());
    return summary.erros == 0 ? SUCCESS : FAILURE;
}

/// Reports what the operator can mend; anything else leaves.
template <typename Command>
int run_reporting(Command command)
{
    const auto report = [](const std::exception& error) {
        LOG.error("{}", error.what());
        return FAILURE;
    };
    // Three separate handlers rather than one for std::exception, which would also take errors
    // such as std::bad_alloc that no operator can correct.
    try {
        return command();
    } catch (const MetadataError& error) {
        return report(error);
    } catch (const std::invalid_argument& error) {
        return report(error);
    } catch (const std::system_error& error) {
        return report(error);
    }
}

} // namespace

int run_command_line(std::span<const char* const> arguments, std::ostream& out, std::ostream& err,
                     const Clock& clock)
try {
    CLI::App parser("Metadados da Vesko Play");
    Arguments parsed;
    build_parser(parser, parsed);
    try {
        parser.parse(static_cast<int>(arguments.size()), arguments.data());
    } catch (const CLI::ParseError& error) {
        // Asking for help also arrives as a ParseError, with exit code 0; the library's other
        // codes all become 2.
        return parser.exit(error, out, err) == 0 ? SUCCESS : FAILURE;
    }

    // The console and the HTTP client are declared ahead of the service, so they are destroyed
    // after it.
    const ConsoleLog console(err, LogLevel::Info);
    const HttpClient http;
    MetadataService service(MetadataConfig::standalone(), http, clock);
    // Exactly one subcommand is required, so anything but "single" is "catalog" here.
    const auto command = parser.got_subcommand("single") ? run_single : run_catalog;
    return run_reporting([&] { return command(service, parsed, out); });
} catch (...) {
    // Written straight to the stream, since the console log is already destroyed when this handler
    // runs.
    err << describe_error(std::current_exception()) << '\n';
    return UNFORESEEN;
}

} // namespace vesko::metadata
