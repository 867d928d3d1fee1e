#include "testing/isolation.h"
#include "testing/paths.h"

#include "vesko_play/services/cast/discovery.h"

#include <QCoreApplication>
#include <QProcess>

#include <gmock/gmock.h>

namespace vesko::cast {
namespace {

constexpr const char* INSIDE_NAMESPACE = "VESKO_TEST_INSIDE_NAMESPACE";

/// Multicast must not reach a real network, so the test runs itself again inside a namespace of its own.
TEST(CastDiscovery, FindsAServiceAnnouncedByAnotherResponder)
{
    if (qEnvironmentVariableIsSet(INSIDE_NAMESPACE)) {
        std::vector<Device> devices;
        for (int round = 0; round < 20 && devices.empty(); ++round) {
            devices = discover_devices(std::chrono::milliseconds(2500), {});
        }
        EXPECT_THAT(devices,
                    testing::ElementsAre(testing::FieldsAre("0a1b2c3d-0000-4000-8000-000000000001",
                                                            "Televisão da sala", 0x7F000001U, 8009)));
        return;
    }

    if (QProcess::execute("unshare", {"-rn", "true"}) != 0) {
        GTEST_SKIP() << "No network namespace can be made here.";
    }
    const test::ScopedVariable inside(INSIDE_NAMESPACE, "1");
    const auto responder = test::source_dir() / "tests/services/cast/announce_receiver.py";
    const QString this_test = testing::UnitTest::GetInstance()->current_test_info()->name();
    EXPECT_EQ(QProcess::execute("unshare",
                                {"-rn", "/usr/bin/python3", responder.c_str(),
                                 QCoreApplication::applicationFilePath(), "--gtest_filter=*." + this_test}),
              0);
}

} // namespace
} // namespace vesko::cast
