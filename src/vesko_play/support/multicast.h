#pragma once

/// Joining an IPv4 multicast group by the system's own call, which tells why a join failed. Qt's join keeps
/// only "unknown error" of most causes, and a socket's first error then closes it at its next wait.

#include <cstdint>
#include <optional>
#include <system_error>

namespace vesko::multicast {

/// Joins `socket` (a descriptor, or a handle on Windows) to `group` on the link with the index `link`.
/// Returns what the system said, nothing on success. `std::errc::no_buffer_space` is what a socket meets
/// that holds as many groups as the system lets one socket hold.
std::error_code join_group(std::intptr_t socket, std::uint32_t group, int link);

/// How many groups the system lets one socket join, where the system says it.
std::optional<int> memberships_per_socket();

} // namespace vesko::multicast
