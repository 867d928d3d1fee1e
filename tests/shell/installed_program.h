/*
 * Installs the build into a temporary folder for each test, moves it and runs it as a separate
 * process. A test writes its own Main.qml with use_interface before it calls run or start, and
 * afterwards judges the exit code, the standard error output and the log. The log's path reaches
 * the program through the environment, which is set while the fixture exists.
 */
#pragma once

/// The program as `cmake --install` lays it out, moved to another folder.

#include "testing/isolation.h"
#include "testing/paths.h"
#include "testing/temp_dir.h"

#include "vesko_play/support/files.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vesko::test {

class InstalledProgram : public testing::Test {
protected:
    void SetUp() override
    {
        QProcess cmake;
        cmake.start("cmake", {"--install", binary_dir().c_str(), "--prefix", (folder_ / "first").c_str()});
        ASSERT_TRUE(cmake.waitForFinished(-1) && cmake.exitCode() == 0);
        // Moved after the installation, so a path fixed at install time would lead nowhere and the
        // run would show it.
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

    /// `wrapper` is a command that is given the program's file as its last argument.
    void start(QProcess& process, QStringList wrapper = {}) const
    {
        wrapper.append((program_ / "VeskoPlay").c_str());
        // With no wrapper the program itself is the first entry and becomes the command; otherwise
        // it is the wrapper's last argument.
        const QString command = wrapper.takeFirst();
        process.start(command, wrapper);
    }

    // A run that takes over two minutes fails the test without ending it, and the process is
    // killed when `process` goes out of scope. `errors_` holds the output of the latest run only.
    int run(const QStringList& wrapper = {})
    {
        QProcess process;
        start(process, wrapper);
        EXPECT_TRUE(process.waitForFinished(120'000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        errors_ = process.readAllStandardError().toStdString();
        return process.exitCode();
    }

    std::string log() const { return files::try_read(folder_ / "log").value_or(""); }

    // Declared first, as the paths and the variable below are built from it, and so removed last.
    const TempDir folder_;
    const std::filesystem::path program_ = folder_ / "moved";
    const std::filesystem::path main_qml_ = program_ / "vesko_play/ui/Main.qml";
    const ScopedVariable log_path_{"VESKO_LOG_PATH", (folder_ / "log").string()};
    std::string errors_;
};

} // namespace vesko::test
