#include "testing/network_namespace.h"

#include "vesko_play/services/cast/discovery.h"
#include "vesko_play/support/log.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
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

/// Qt's messages while it lives, which would go to the log in the program.
class QtMessages {
public:
    QtMessages() : former_(qInstallMessageHandler(keep)) {}
    ~QtMessages() { qInstallMessageHandler(former_); }
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;

    static QStringList taken()
    {
        const std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    static void keep(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& message)
    {
        const std::lock_guard lock(mutex_);
        // Enough to show a flood, not to be one.
        if (messages_.size() < 10) {
            messages_.append(message);
        }
    }

    static inline std::mutex mutex_;
    static inline QStringList messages_;
    QtMessageHandler former_;
};

/// Receivers answer a question from another port than 5353 straight to its sender. So where another program
/// holds that port for itself, the discovery listens on another for as long as it lasts, however late the TV
/// answers, and Qt has nothing to say of its socket.
TEST(CastDiscovery, ListsATvThatAnswersLateWhileAnotherProgramHoldsThePort)
{
    if (!inside_a_network_namespace()) {
        test::run_again_inside_a_network_namespace(
            {{SCRIPTS + QString("tv_beyond_a_link.py"), "lan"}, {SCRIPTS + QString("hold_the_port.py")}});
        return;
    }
    const QtMessages qt;
    std::vector<Device> devices;
    for (int round = 0; round < 3 && devices.empty(); ++round) {
        devices = discover_devices(std::chrono::milliseconds(1500), {});
    }
    EXPECT_THAT(devices, announced_receiver_at(ipv4(192, 168, 70, 3)));
    EXPECT_THAT(QtMessages::taken(), testing::IsEmpty());
}

/// A layout of `tv_beyond_a_link.py`, the address of its TV (none where it cannot be heard), and the warning
/// that the discovery gives, if any.
struct Layout {
    const char* name;
    quint32 tv;
    const char* told = "";
};

class CastDiscoveryOnLinks : public testing::TestWithParam<Layout> {};

/// A link need not have a subnet beyond the computer itself for the TV to be its neighbour. A link without an
/// IPv4 address is not asked on; one whose multicast flag is off is. The group is joined on every link,
/// however many there are beside the one of the TV, and a link where the system lets it not be joined is told
/// once in the log, with the cause. The question leaves by the TV's link even where another link, or the
/// loopback interface, holds its address too.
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
    if (layout.tv == 0) {
        EXPECT_THAT(devices, testing::IsEmpty());
    } else {
        if (devices.empty()) {
            devices = discover_announced_receiver();
        }
        EXPECT_THAT(devices, announced_receiver_at(layout.tv));
    }
    const std::string_view told = layout.told;
    EXPECT_EQ(std::ranges::count(log.str(), '\n'), told.empty() ? 0 : 1) << log.str();
    EXPECT_THAT(log.str(), testing::HasSubstr(told));
}

INSTANTIATE_TEST_SUITE_P(Layouts, CastDiscoveryOnLinks,
                         testing::Values(Layout{"host-route", ipv4(192, 168, 77, 3)},
                                         Layout{"point-to-point", ipv4(10, 9, 0, 2)},
                                         Layout{"link-local", ipv4(169, 254, 10, 20)},
                                         Layout{"ipv6-beside", ipv4(192, 168, 70, 3)},
                                         Layout{"one-group-only", ipv4(192, 168, 70, 3)},
                                         Layout{"many-links", ipv4(192, 168, 70, 3)},
                                         Layout{"address-on-loopback", ipv4(192, 168, 70, 3)},
                                         Layout{"address-twice", ipv4(192, 168, 70, 3)},
                                         Layout{"no-multicast-flag", ipv4(192, 168, 70, 3)},
                                         Layout{"no-group", 0,
                                                "A busca de TVs não escuta na interface v0: o sistema não "
                                                "deixa um soquete entrar no grupo em mais de 0 interfaces "
                                                "(net.ipv4.igmp_max_memberships).\n"}),
                         [](const testing::TestParamInfo<Layout>& layout) {
                             std::string name = layout.param.name;
                             std::ranges::replace(name, '-', '_');
                             return name;
                         });

} // namespace
} // namespace vesko::cast
