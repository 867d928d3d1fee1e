/*
 * Checks how the installed program starts and ends: its exit codes, what reaches the log and the
 * standard error output, which environment file it applies, and that it can close while a request
 * hangs. Each test prepares the installation or the interface first, since the program takes both
 * up when it starts.
 */
#include "fakes/http_server.h"
#include "shell/installed_program.h"
#include "testing/isolation.h"
#include "testing/qt_testing.h"

#include "vesko_play/support/files.h"

#include <gmock/gmock.h>

namespace vesko {
namespace {

using test::InstalledProgram;
using testing::HasSubstr;
using testing::Not;

TEST_F(InstalledProgram, LogsItsStartAndQmlMessagesAndExitsWithZero)
{
    use_interface(R"(
        Image { source: root.veskoLogoUrl; onStatusChanged: console.warn("logo", status, "100%s password=abc") }
        Timer { running: true; interval: 1; onTriggered: root.close() })");

    EXPECT_EQ(run(), 0);
    EXPECT_THAT(log(), HasSubstr("INFO vesko_play [MainThread]: Diagnóstico iniciado."));
    // The 1 is Image.Ready, so the logo was found in the moved folder. "%s" must come through as
    // plain text, and the password must be masked.
    EXPECT_THAT(log(), HasSubstr("WARNING vesko_play.qt [MainThread]: logo 1 100%s password= ***"));
    EXPECT_EQ(errors_, "");
}

TEST_F(InstalledProgram, ExitsWithOneAndLogsWhyWithoutAnInterface)
{
    std::filesystem::remove(main_qml_);

    EXPECT_EQ(run(), 1);
    EXPECT_THAT(log(), HasSubstr("Main.qml: Não existe este arquivo"));
}

TEST_F(InstalledProgram, AppliesItsOwnEnvironmentFileButNotTheOneAboveIt)
{
    // Without an interface, a start that accepts its settings ends with 1. The refused address
    // ends it with 2, so the exit code tells whether the file was applied.
    std::filesystem::remove(main_qml_);
    std::filesystem::remove_all(program_ / "resources");
    files::write_atomically(folder_ / ".env", "VESKO_ACCOUNT_API_URL=http://refused.invalid");
    EXPECT_EQ(run(), 1);

    // The same file, now beside the program instead of one folder above it, must take effect.
    std::filesystem::rename(folder_ / ".env", program_ / ".env");
    EXPECT_EQ(run(), 2);
    EXPECT_THAT(errors_, HasSubstr("A API de contas deve usar HTTPS ou localhost."));
    EXPECT_THAT(log(), HasSubstr("CRITICAL vesko_play [MainThread]: Exceção não tratada: A API de contas"));
}

TEST_F(InstalledProgram, ClosesCleanlyDuringAStalledRequest)
{
    test::HttpServer server([](const test::Request&) { return test::Reply::empty(404); });
    server.stall();
    const test::ScopedVariable address("VESKO_SERVICE_API_URL", server.url("/api"));
    // The timer runs only while the update check is under way and stops if that ends early. So the
    // window closes only if the request has been pending for 300 ms, and a check that never starts
    // shows as a run that times out.
    use_interface(
        "Timer { running: root.updateController.checking; interval: 300; onTriggered: root.close() }");

    EXPECT_EQ(run(), 0);
    EXPECT_THAT(log(), Not(HasSubstr("CRITICAL")));
    EXPECT_EQ(errors_, "");
}

} // namespace
} // namespace vesko
