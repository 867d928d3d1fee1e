#include "vesko_play/support/multicast.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace vesko::multicast {

std::error_code join_group(std::intptr_t socket, std::uint32_t group, int link)
{
    // An interface "address" within 0.0.0.0/8 names the interface by its index.
    ip_mreq request{};
    request.imr_multiaddr.s_addr = htonl(group);
    request.imr_interface.s_addr = htonl(static_cast<u_long>(link));
    if (setsockopt(static_cast<SOCKET>(socket), IPPROTO_IP, IP_ADD_MEMBERSHIP,
                   reinterpret_cast<const char*>(&request), sizeof request)
        != 0) {
        const int error = WSAGetLastError();
        // The one cause that the caller acts on is told as on every other system.
        if (error == WSAENOBUFS) {
            return std::make_error_code(std::errc::no_buffer_space);
        }
        return {error, std::system_category()};
    }
    return {};
}

std::error_code set_sending_link(std::intptr_t socket, int link)
{
    // As for a join, an "address" within 0.0.0.0/8, in network byte order, names the interface by index.
    const DWORD index = htonl(static_cast<u_long>(link));
    if (setsockopt(static_cast<SOCKET>(socket), IPPROTO_IP, IP_MULTICAST_IF,
                   reinterpret_cast<const char*>(&index), sizeof index)
        != 0) {
        return {WSAGetLastError(), std::system_category()};
    }
    return {};
}

std::optional<int> memberships_per_socket()
{
    return std::nullopt;
}

} // namespace vesko::multicast
