#pragma once

/// Joining an IPv4 multicast group, and choosing the link that it is sent on, by the system's own calls,
/// which take the link by its index and tell why they failed. Qt's join keeps only "unknown error" of most
/// causes, and a socket's first error then closes it at its next wait.

#include <cstdint>
#include <optional>
#include <system_error>

namespace vesko::multicast {

/// Joins `socket` (a descriptor, or a handle on Windows) to `group` on the link with the index `link`.
/// Returns what the system said, nothing on success. `std::errc::no_buffer_space` is what a socket meets
/// that holds as many groups as the system lets one socket hold.
std::error_code join_group(std::intptr_t socket, std::uint32_t group, int link);

/// Has what `socket` sends to a group leave by the link with the index `link`. Naming the link by its
/// address instead, as Qt does, lets the system take any link that holds that address, which the loopback
/// interface or a second link may hold as well. Returns what the system said, nothing on success.
std::error_code set_sending_link(std::intptr_t socket, int link);

/// How many groups the system lets one socket join, where the system says it.
std::optional<int> memberships_per_socket();

} // namespace vesko::multicast
