#include "testing/isolation.h"
#include "testing/temp_dir.h"

#include "vesko_play/support/app_logging.h"
#include "vesko_play/support/environment.h"
#include "vesko_play/support/error.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/redaction.h"
#include "vesko_play/support/rotating_file.h"

#include <gmock/gmock.h>

#include <sstream>

namespace vesko {
namespace {

using namespace testing;

TEST(Redaction, MasksEverySecretOnceAndLeavesTheRest)
{
    const std::pair<const char*, const char*> cases[] = {
        {"HTTP://ana:p@ss@host/a@b", "HTTP://***@host/a@b"},
        {"rtmp://ana:pw@host", "rtmp://***@host"},
        {"http://h/api?username=ana&password=pw&type=m3u",
         "http://h/api?username= ***&password= ***&type=m3u"},
        {"http://h/live/ana/pw/1.ts http://h/series/a/b/2.mkv",
         "http://h/live/***/***/1.ts http://h/series/***/***/2.mkv"},
        {"Authorization: Bearer abc.def", "Authorization: *** ***"},
        {"sent Basic YTpi, then", "sent Basic ***, then"},
        {R"({"password": "two \" words", "name": "Ana"})", R"({"password": ***, "name": "Ana"})"},
        {"access_token=a; sessionToken : b; adult_pin=1",
         "access_token= ***; sessionToken: ***; adult_pin= ***"},
        {"userid=7 spin: fast", "userid=7 spin: fast"},
        {"http://h:80/ana/pw/12 (http://h/ana/p%40w/3.m3u8)",
         "http://h:80/***/***/12 (http://h/***/***/3.m3u8)"},
        {"http://h/timeshift/ana/pw/60/2024-01-01:10-00/5.ts",
         "http://h/timeshift/***/***/60/2024-01-01:10-00/5.ts"},
        {"http://h/a/b/c/12 http://h/a/b/x12 http://h/a/b/12/x",
         "http://h/a/b/c/12 http://h/a/b/x12 http://h/a/b/12/x"},
        {"password=duas palavras, passwd: a b\nseguinte", "password= ***, passwd: ***\nseguinte"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(redact_sensitive_text(input), expected);
        EXPECT_EQ(redact_sensitive_text(expected), expected);
    }
}

TEST(Log, WritesMaskedLinesAboveTheThresholdToTheNearestFile)
{
    const test::TempDir folder;
    const test::ScopedVariable level("VESKO_LOG_LEVEL", "warn");
    const auto path = configure_application_logging(folder / "logs/app.log");
    attach_log_file("vesko_play.apart", {.path = folder / "apart.log", .max_bytes = 1000});
    set_thread_name("Main");

    Logger("vesko_play.module").info("quiet");
    Logger("vesko_play.apart.module").error("elsewhere");
    log_background_failure("", std::make_exception_ptr(Error("Falhou.", "token=abc")));
    detach_log_file(APP_LOGGER_NAME);
    detach_log_file("vesko_play.apart");

    EXPECT_THAT(
        files::read(path),
        MatchesRegex(R"([0-9-]{10} [0-9:]{8},[0-9]{3} ERROR vesko_play \[Main\]: Falha em tarefa de segundo )"
                     "plano \\(sem identificação\\): Falhou.\nError: Falhou.\nCausa: token= \\*\\*\\*\n"));
    EXPECT_THAT(files::read(folder / "apart.log"), EndsWith("elsewhere\n"));
}

TEST(Log, AConsoleShowsShortLinesOfTheLoggersWithoutAFileWhileItLasts)
{
    const test::TempDir folder;
    attach_log_file("vesko_play.apart", {.path = folder / "apart.log", .max_bytes = 1000});
    std::ostringstream console;
    {
        const ConsoleLog shown(console, LogLevel::Info);
        Logger("vesko-metadata").info("pronto");
        Logger("vesko-metadata").debug("detalhe");
        Logger("vesko_play.apart.module").warning("no arquivo");
        Logger("vesko-metadata").write(LogLevel::Error, "falhou", std::make_exception_ptr(Error("Motivo.")));
    }
    Logger("vesko-metadata").info("depois");
    detach_log_file("vesko_play.apart");

    EXPECT_EQ(console.str(), "INFO: pronto\nERROR: falhou\nError: Motivo.\n");
    EXPECT_THAT(files::read(folder / "apart.log"), EndsWith("no arquivo\n"));
}

TEST(Log, RotationKeepsTheNewestBackups)
{
    const test::TempDir folder;
    RotatingFile file(folder / "log", 5, 2);
    for (const char* line : {"aa", "bb", "ccc", "ddd", "eee"}) {
        ASSERT_TRUE(file.append(line));
    }
    EXPECT_EQ(files::read(folder / "log"), "eee");
    EXPECT_EQ(files::read(folder / "log.2"), "ccc");
    EXPECT_FALSE(std::filesystem::exists(folder / "log.3"));
}

TEST(EnvironmentFile, ReadsTheUsualSyntax)
{
    EXPECT_THAT(parse_environment_file(
                    "# note\r\nA=1\nexport B = \"x # y\" # note\r\nC=http://h/#f # note\nD=\nA=2\nodd"),
                ElementsAre(Pair("B", "x # y"), Pair("C", "http://h/#f"), Pair("D", ""), Pair("A", "2")));
}

TEST(EnvironmentFile, OnlyAMissingOneIsNoError)
{
    const test::TempDir folder;
    EXPECT_NO_THROW(apply_environment_file(folder / ".env"));
    std::filesystem::create_directory(folder / ".env");
    EXPECT_THAT(
        [&] { apply_environment_file(folder / ".env"); },
        ThrowsMessage<std::system_error>(HasSubstr("Não foi possível ler " + (folder / ".env").string())));
}

} // namespace
} // namespace vesko
