#include "vesko_play/support/multicast.h"

#include "vesko_play/support/files.h"
#include "vesko_play/support/number.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <climits>

namespace vesko::multicast {

std::error_code join_group(std::intptr_t socket, std::uint32_t group, int link)
{
    // By the link's index, as its address need not be its own alone.
    ip_mreqn request{};
    request.imr_multiaddr.s_addr = htonl(group);
    request.imr_ifindex = link;
    if (setsockopt(static_cast<int>(socket), IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) != 0) {
        return {errno, std::generic_category()};
    }
    return {};
}

std::error_code set_sending_link(std::intptr_t socket, int link)
{
    ip_mreqn request{};
    request.imr_ifindex = link;
    if (setsockopt(static_cast<int>(socket), IPPROTO_IP, IP_MULTICAST_IF, &request, sizeof request) != 0) {
        // The system tells of an index that no link has as of an address that is not there.
        if (errno == EADDRNOTAVAIL) {
            return std::make_error_code(std::errc::no_such_device);
        }
        return {errno, std::generic_category()};
    }
    return {};
}

std::optional<int> memberships_per_socket()
{
    // The network namespace's own setting, 20 unless changed.
    const auto setting = files::try_read("/proc/sys/net/ipv4/igmp_max_memberships");
    const auto limit = setting ? parse_integer(*setting) : std::nullopt;
    if (!limit || *limit < 0 || *limit > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(*limit);
}

} // namespace vesko::multicast
