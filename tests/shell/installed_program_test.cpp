#include "fakes/http_server.h"
#include "testing/isolation.h"
#include "testing/paths.h"
#include "testing/qt_testing.h"
#include "testing/temp_dir.h"

#include "vesko_play/support/files.h"

#include <QProcess>

#include <gmock/gmock.h>

namespace vesko {
namespace {

using testing::HasSubstr;
using testing::Not;

/// The program as `cmake --install` lays it out, moved to another folder.
class InstalledProgram : public testing::Test {
protected:
    void SetUp() override
    {
        QProcess cmake;
        cmake.start("cmake",
                    {"--install", test::binary_dir().c_str(), "--prefix", (folder_ / "first").c_str()});
        ASSERT_TRUE(cmake.waitForFinished(-1) && cmake.exitCode() == 0);
        std::filesystem::rename(folder_ / "first", program_);
    }

    /// An interface of the test's own, which takes the six initial properties.
    void use_interface(const std::string& body)
    {
        files::write_atomically(main_qml_, R"(import QtQuick
            Window {
                id: root
                required property var loginController
                required property var catalogController
                required property var updateController
                required property var windowController
                required property var castController
                required property url veskoLogoUrl
                visible: true
                )" + body + "}");
    }

    int run()
    {
        QProcess process;
        process.start((program_ / "VeskoPlay").c_str(), QStringList());
        EXPECT_TRUE(process.waitForFinished(120'000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        errors_ = process.readAllStandardError().toStdString();
        return process.exitCode();
    }

    std::string log() const { return files::try_read(folder_ / "log").value_or(""); }

    const test::TempDir folder_;
    const std::filesystem::path program_ = folder_ / "moved";
    const std::filesystem::path main_qml_ = program_ / "vesko_play/ui/Main.qml";
    const test::ScopedVariable log_path_{"VESKO_LOG_PATH", (folder_ / "log").string()};
    std::string errors_;
};

TEST_F(InstalledProgram, LogsItsStartAndQmlMessagesAndExitsWithZero)
{
    use_interface(R"(
        Image { source: root.veskoLogoUrl; onStatusChanged: console.warn("logo", status, "100%s password=abc") }
        Timer { running: true; interval: 1; onTriggered: root.close() })");

    EXPECT_EQ(run(), 0);
    EXPECT_THAT(log(), HasSubstr("INFO vesko_play [MainThread]: Diagnóstico iniciado."));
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
    std::filesystem::remove(main_qml_);
    std::filesystem::remove_all(program_ / "resources");
    files::write_atomically(folder_ / ".env", "VESKO_ACCOUNT_API_URL=http://refused.invalid");
    EXPECT_EQ(run(), 1);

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
    use_interface(
        "Timer { running: root.updateController.checking; interval: 300; onTriggered: root.close() }");

    EXPECT_EQ(run(), 0);
    EXPECT_THAT(log(), Not(HasSubstr("CRITICAL")));
    EXPECT_EQ(errors_, "");
}

} // namespace
} // namespace vesko
