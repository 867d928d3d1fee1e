/*
 * Runs the metadata command line and checks its exit status, its output and its error text. Most
 * tests call it inside this process with string streams, while environment variables point it at
 * the rig's source, database and log. The last test starts the built program through the shell and
 * then calls the library's shortcuts, to show that they share a cache.
 */
#include "services/metadata/metadata_rig.h"
#include "testing/isolation.h"
#include "testing/paths.h"

#include "vesko_play/services/metadata/cli.h"
#include "vesko_play/services/metadata/logging_setup.h"
#include "vesko_play/services/metadata/metadata.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/json.h"

#include <fmt/format.h>

#include <cstdlib>
#include <sstream>

namespace vesko::test {
namespace {

using namespace testing;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class MetadataTool : public MetadataRig {
protected:
    // Logging is shared by the whole process, so a file attached by an earlier test is let go
    // before this one names its own.
    MetadataTool() { detach_log_file(metadata::PACKAGE_LOGGER_NAME); }

    Outcome run(std::vector<const char*> arguments)
    {
        // The first argument is the program's name, as in main, so the callers pass only what
        // follows it.
        arguments.insert(arguments.begin(), "vesko-metadata");
        std::ostringstream out;
        std::ostringstream err;
        const int status = metadata::run_command_line(arguments, out, err, clock);
        return {status, out.str(), err.str()};
    }

    Outcome run_catalog(std::string_view content)
    {
        files::write_atomically(input, content);
        return run({"catalog", input.c_str(), "--output", output.c_str()});
    }

    const std::string input = folder / "entrada.json";
    // Nothing here creates the folder "nova", so a run that succeeds has to make it before
    // writing.
    const std::string output = folder / "nova" / "saída.json";
    // The variables hold for as long as these objects live, so they must stay members even though
    // no test reads them.
    ScopedVariable enabled{"METADATA_ENABLED", "true"};
    ScopedVariable tvmaze{"METADATA_TVMAZE_URL", config.tvmaze_url};
    ScopedVariable database{"METADATA_DATABASE_PATH", config.database_path};
    ScopedVariable log{"METADATA_LOG_PATH", config.log_path};
};

TEST_F(MetadataTool, SingleTellsAMatchFromNoneAndFromAnError)
{
    EXPECT_THAT(run({"single", "Saga", "--type", "series"}),
                FieldsAre(0,
                          AllOf(StartsWith("{\n  \"tipo\": \"series\",\n  \"nome_servidor\": \"Saga\",\n"),
                                EndsWith("\"status\": \"Ended\"\n}\n")),
                          ""));
    EXPECT_THAT(run({"single", "Saga"}), FieldsAre(0, HasSubstr("\"tvmaze_id\": 1,"), ""));
    // Saga is already cached by now. Only because --refresh passes over the cache does the empty
    // answer queued here get used, giving status 1 and "null" instead of the stored match.
    sources.answer_next({Reply::json("[]")});
    EXPECT_THAT(run({"single", "Saga", "--type", "series", "--refresh"}), FieldsAre(1, "null\n", ""));
    EXPECT_THAT(run({"single", "Matrix"}),
                FieldsAre(2, "",
                          "ERROR: Configure METADATA_USER_AGENT com nome, versão e contato antes de "
                          "consultar a Wikimedia.\n"));
}

TEST_F(MetadataTool, WrongUsageIsRefusedBeforeAnyServiceExists)
{
    // A folder cannot be opened as a log file, so creating the service must fail. Wrong usage
    // still gives 2 and help still gives 0, which shows that neither gets that far; the valid
    // command at the end does, and gives 1.
    const ScopedVariable unusable_log("METADATA_LOG_PATH", folder.path());
    for (const auto& arguments : std::vector<std::vector<const char*>>{
             {}, {"todos"}, {"catalog"}, {"single", "Saga", "--type", "filme"}}) {
        EXPECT_THAT(run(arguments), FieldsAre(2, "", HasSubstr("Usage")));
    }
    EXPECT_THAT(run({"single", "--help"}), FieldsAre(0, HasSubstr("Ignora cache fresco"), ""));
    EXPECT_THAT(run({"single", "Saga"}), FieldsAre(1, "", Not(IsEmpty())));
}

TEST_F(MetadataTool, CatalogWritesTheEntriesAndReportsThoseThatFailed)
{
    // The file begins with a UTF-8 byte order mark, which must not spoil the parsing. It needs a
    // literal of its own because a raw string does not read escapes.
    const Outcome outcome =
        run_catalog("\xEF\xBB\xBF"
                    R"({"series": [{"title": "Saga"}], "movies": [{"title": "Ação"}, null]})");

    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(field(parse_json(outcome.out).value(), "titulos_com_erro"), Json::array({"Ação"}));
    // Films come before series although the input has them the other way round, and the null entry
    // keeps its place. Of the three entries Saga is found, null is not and "Ação" fails, so the
    // file is written even though the status is 2.
    EXPECT_THAT(
        files::read(output),
        AllOf(StartsWith("[\n  {\n    \"title\": \"Ação\",\n    \"tipo\": \"movie\"\n  },\n  null,\n"),
              HasSubstr("\"plot\": \"Sobre Saga & cia.\""), EndsWith("]")));
    EXPECT_THAT(
        files::read(config.log_path),
        AllOf(HasSubstr(" ERROR vesko_play.services.metadata.service: Falha ao enriquecer Ação: Configure"),
              HasSubstr("total=3 cache=0 encontrados=1 não_encontrados=1 erros=1")));

    // A "movies" that is not a list counts as no entries and is no error, unlike a document that
    // is itself just a number.
    EXPECT_THAT(run_catalog(R"({"movies": 7})"), FieldsAre(0, HasSubstr("\"total\": 0,"), ""));
}

TEST_F(MetadataTool, BadFilesGiveOneErrorLineAndNoSummary)
{
    const auto failure = FieldsAre(2, "", MatchesRegex("ERROR: [^\n]+\n"));
    EXPECT_THAT(run({"catalog", input.c_str()}), failure);
    EXPECT_THAT(run_catalog("[1,"), failure);
    // The byte E9 on its own is not valid UTF-8.
    EXPECT_THAT(run_catalog("[\"\xE9\"]"), failure);
    EXPECT_EQ(run_catalog("7").err, "ERROR: O catálogo precisa ser uma lista ou conter movies/series.\n");
    // The catalog is valid this time, so the failure comes from the output, whose folder cannot be
    // made where a file stands.
    files::write_atomically(folder / "nova", "um arquivo no lugar da pasta");
    EXPECT_THAT(run_catalog("[]"), failure);
}

TEST_F(MetadataTool, TheBuiltProgramAndTheShortcutsShareOneCache)
{
    // The started program inherits the variables set by the fixture and so writes to the same
    // database.
    const std::string command = fmt::format("'{}' single Saga --type series > '{}'",
                                            (binary_dir() / "vesko-metadata").string(), input);
    ASSERT_EQ(std::system(command.c_str()), 0); // NOLINT(cert-env33-c)

    EXPECT_EQ(metadata::buscar_metadata("Saga", "série").value().to_dict(), parse_json(files::read(input)));
    std::vector<Json> entries{Json{{"title", "Saga"}, {"tipo", "tv"}}};
    EXPECT_EQ(metadata::enriquecer_catalogo(entries).ja_existentes, 1);
    // One request in all means that both shortcuts were answered from what the program had stored,
    // although they call the type "série" and "tv" where it was given "series".
    EXPECT_THAT(sources.subjects(), SizeIs(1));
}

} // namespace
} // namespace vesko::test
