#include "vesko_play/support/multicast.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vesko::multicast {
namespace {

/// An IPv4 UDP socket, closed with the test.
class UdpSocket {
public:
    UdpSocket() : descriptor_(::socket(AF_INET, SOCK_DGRAM, 0)) {}
    ~UdpSocket() { ::close(descriptor_); }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    std::intptr_t descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

constexpr std::uint32_t GROUP = 0xE00000FB; // 224.0.0.251

/// The discovery names the cause of a link that went away from what these say, whichever of them meets it.
TEST(Multicast, TellsOfALinkThatIsNotThereAlikeWhenJoiningAndWhenSending)
{
    const UdpSocket socket;
    ASSERT_GE(socket.descriptor(), 0);
    constexpr int NO_LINK = 1 << 30;
    EXPECT_EQ(join_group(socket.descriptor(), GROUP, NO_LINK), std::errc::no_such_device);
    EXPECT_EQ(set_sending_link(socket.descriptor(), NO_LINK), std::errc::no_such_device);

    const auto loopback = static_cast<int>(if_nametoindex("lo"));
    ASSERT_GT(loopback, 0);
    EXPECT_FALSE(set_sending_link(socket.descriptor(), loopback));
}

} // namespace
} // namespace vesko::multicast
