#include "testing/network_namespace.h"

#include "vesko_play/services/cast/discovery.h"
#include "vesko_play/support/log.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string_view>

namespace vesko::cast {

void PrintTo(const Device& device, std::ostream* out)
{
    *out << device.name << " (" << device.id << ") at " << (device.ipv4 >> 24) << '.'
         << (device.ipv4 >> 16 & 255) << '.' << (device.ipv4 >> 8 & 255) << '.' << (device.ipv4 & 255) << ':'
         << device.port;
}

namespace {

using test::inside_a_network_namespace;

constexpr const char* SCRIPTS = "tests/services/cast/";

/// Inside the namespace, another responder announces one receiver on the loopback interface, and the
/// scripts of `around`, if any, run around the test.
void run_again_inside_a_namespace(const QStringList& around = {})
{
    std::vector<QStringList> wrappers{{SCRIPTS + QString("announce_receiver.py")}};
    for (const QString& name : around) {
        wrappers.push_back({SCRIPTS + name});
    }
    test::run_again_inside_a_network_namespace(wrappers);
}

std::vector<Device> discover_announced_receiver()
{
    std::vector<Device> devices;
    for (int round = 0; round < 20 && devices.empty(); ++round) {
        devices = discover_devices(std::chrono::milliseconds(2500), {});
    }
    return devices;
}

constexpr quint32 ipv4(quint32 first, quint32 second, quint32 third, quint32 fourth)
{
    return first << 24 | second << 16 | third << 8 | fourth;
}

auto announced_receiver_at(quint32 address)
{
    return testing::ElementsAre(
        testing::FieldsAre("0a1b2c3d-0000-4000-8000-000000000001", "Televisão da sala", address, 8009));
}

const auto ANNOUNCED_RECEIVER = announced_receiver_at(ipv4(127, 0, 0, 1));

TEST(CastDiscovery, FindsAServiceAnnouncedByAnotherResponder)
{
    if (!inside_a_network_namespace()) {
        run_again_inside_a_namespace();
        return;
    }
    EXPECT_THAT(discover_announced_receiver(), ANNOUNCED_RECEIVER);
}

/// An answer from another port, from a sender off the link, or naming an address off the link, would list a
/// receiver that is then sent the stream's address, and the provider's password with it.
TEST(CastDiscovery, ListsNoReceiverFromAnAnswerThatCameFromBeyondTheLink)
{
    if (!inside_a_network_namespace()) {
        run_again_inside_a_namespace({"forge_answers.py"});
        return;
    }
    EXPECT_THAT(discover_announced_receiver(), ANNOUNCED_RECEIVER);
}

/// A layout of `tv_beyond_a_link.py`, the address of its TV, and the link on which the group cannot be
/// joined, if any.
struct Layout {
    const char* name;
    quint32 tv;
    const char* unjoined_link = "";
};

class CastDiscoveryOnLinks : public testing::TestWithParam<Layout> {};

/// A link need not have a subnet beyond the computer itself for the TV to be its neighbour. A link without
/// an IPv4 address is not asked on, and one on which the group cannot be joined is told once in the log and
/// leaves the others heard.
TEST_P(CastDiscoveryOnLinks, ListsTheTvBeyondTheLink)
{
    const Layout& layout = GetParam();
    if (!inside_a_network_namespace()) {
        // The two ends of a point-to-point link are tunnels, which a system without the device cannot make.
        if (std::string_view(layout.name) == "point-to-point" && !std::filesystem::exists("/dev/net/tun")) {
            GTEST_SKIP() << "No tunnel device here.";
        }
        test::run_again_inside_a_network_namespace({{SCRIPTS + QString("tv_beyond_a_link.py"), layout.name}});
        return;
    }
    std::ostringstream log;
    std::vector<Device> devices;
    {
        const ConsoleLog console(log, LogLevel::Warning);
        devices = discover_devices(std::chrono::milliseconds(2500), {});
    }
    if (devices.empty()) {
        devices = discover_announced_receiver();
    }
    EXPECT_THAT(devices, announced_receiver_at(layout.tv));
    const std::string told =
        *layout.unjoined_link == '\0' ? "" : fmt::format("na interface {}:", layout.unjoined_link);
    EXPECT_EQ(std::ranges::count(log.str(), '\n'), told.empty() ? 0 : 1) << log.str();
    EXPECT_THAT(log.str(), testing::HasSubstr(told));
}

INSTANTIATE_TEST_SUITE_P(Layouts, CastDiscoveryOnLinks,
                         testing::Values(Layout{"host-route", ipv4(192, 168, 77, 3)},
                                         Layout{"point-to-point", ipv4(10, 9, 0, 2)},
                                         Layout{"link-local", ipv4(169, 254, 10, 20)},
                                         Layout{"ipv6-beside", ipv4(192, 168, 70, 3)},
                                         Layout{"one-group-only", ipv4(192, 168, 70, 3), "c0"}),
                         [](const testing::TestParamInfo<Layout>& layout) {
                             std::string name = layout.param.name;
                             std::ranges::replace(name, '-', '_');
                             return name;
                         });

} // namespace
} // namespace vesko::cast
