#pragma once

/// Runs a test of multicast inside a network namespace of its own, so that nothing reaches a real network.
/// For QT tests.

#include "testing/isolation.h"
#include "testing/paths.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace vesko::test {

inline constexpr const char* INSIDE_NAMESPACE = "VESKO_TEST_INSIDE_NAMESPACE";

/// True in the copy of a test that `run_again_inside_a_network_namespace` started.
inline bool inside_a_network_namespace()
{
    return qEnvironmentVariableIsSet(INSIDE_NAMESPACE);
}

/// Runs the current test again inside a new network namespace, within the Python scripts `wrappers` (each a
/// path below the source folder and its arguments), each of which runs what follows it. Skips the test where
/// no namespace can be made.
inline void run_again_inside_a_network_namespace(const std::vector<QStringList>& wrappers)
{
    if (QProcess::execute("unshare", {"-rn", "true"}) != 0) {
        GTEST_SKIP() << "No network namespace can be made here.";
    }
    const ScopedVariable inside(INSIDE_NAMESPACE, "1");
    QStringList command{"-rn"};
    for (const QStringList& wrapper : wrappers) {
        command << "/usr/bin/python3"
                << QString::fromStdString((source_dir() / wrapper.at(0).toStdString()).string())
                << wrapper.mid(1);
    }
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    command << QCoreApplication::applicationFilePath()
            << QString("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name());
    EXPECT_EQ(QProcess::execute("unshare", command), 0);
}

} // namespace vesko::test
