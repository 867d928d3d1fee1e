#include "testing/isolation.h"
#include "testing/paths.h"

#include "vesko_play/services/cast/discovery.h"

#include <QCoreApplication>
#include <QProcess>

#include <gmock/gmock.h>

#include <ostream>

namespace vesko::cast {

void PrintTo(const Device& device, std::ostream* out)
{
    *out << device.name << " (" << device.id << ") at " << (device.ipv4 >> 24) << '.'
         << (device.ipv4 >> 16 & 255) << '.' << (device.ipv4 >> 8 & 255) << '.' << (device.ipv4 & 255) << ':'
         << device.port;
}

namespace {

constexpr const char* INSIDE_NAMESPACE = "VESKO_TEST_INSIDE_NAMESPACE";

bool inside_the_namespace()
{
    return qEnvironmentVariableIsSet(INSIDE_NAMESPACE);
}

/// Multicast must not reach a real network, so a test runs itself again inside a namespace of its own, where
/// another responder announces one receiver, and the scripts of `around`, if any, run around the test.
void run_again_inside_a_namespace(const QStringList& around = {})
{
    if (QProcess::execute("unshare", {"-rn", "true"}) != 0) {
        GTEST_SKIP() << "No network namespace can be made here.";
    }
    const test::ScopedVariable inside(INSIDE_NAMESPACE, "1");
    const auto script = [](const QString& name) {
        return QString::fromStdString(
            (test::source_dir() / "tests/services/cast" / name.toStdString()).string());
    };
    QStringList command{"-rn", "/usr/bin/python3", script("announce_receiver.py")};
    for (const QString& name : around) {
        command << "/usr/bin/python3" << script(name);
    }
    const QString this_test = testing::UnitTest::GetInstance()->current_test_info()->name();
    command << QCoreApplication::applicationFilePath() << "--gtest_filter=*." + this_test;
    EXPECT_EQ(QProcess::execute("unshare", command), 0);
}

std::vector<Device> discover_announced_receiver()
{
    std::vector<Device> devices;
    for (int round = 0; round < 20 && devices.empty(); ++round) {
        devices = discover_devices(std::chrono::milliseconds(2500), {});
    }
    return devices;
}

const auto ANNOUNCED_RECEIVER = testing::ElementsAre(
    testing::FieldsAre("0a1b2c3d-0000-4000-8000-000000000001", "Televisão da sala", 0x7F000001U, 8009));

TEST(CastDiscovery, FindsAServiceAnnouncedByAnotherResponder)
{
    if (!inside_the_namespace()) {
        run_again_inside_a_namespace();
        return;
    }
    EXPECT_THAT(discover_announced_receiver(), ANNOUNCED_RECEIVER);
}

/// An answer from another port, from a sender off the link, or naming an address off the link, would list a
/// receiver that is then sent the stream's address, and the provider's password with it.
TEST(CastDiscovery, ListsNoReceiverFromAnAnswerThatCameFromBeyondTheLink)
{
    if (!inside_the_namespace()) {
        run_again_inside_a_namespace({"forge_answers.py"});
        return;
    }
    EXPECT_THAT(discover_announced_receiver(), ANNOUNCED_RECEIVER);
}

} // namespace
} // namespace vesko::cast
