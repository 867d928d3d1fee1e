#pragma once

/// Finds Cast receivers by multicast DNS.

#include "vesko_play/services/cast/device_directory.h"

#include <chrono>
#include <stop_token>
#include <vector>

namespace vesko::cast {

/// Asks on every interface that is up and has an IPv4 address, and listens until `duration` is over
/// or a stop is requested. It takes an answer only from port 5353, and only when it was sent to the group,
/// came from a neighbour or crossed no router; and a receiver only at its sender's address, on the subnet
/// of one of those interfaces, or link-local. Runs an event loop of its own meanwhile, on the calling thread.
/// Throws CastError when no socket can be opened.
std::vector<Device> discover_devices(std::chrono::milliseconds duration, const std::stop_token& stop);

} // namespace vesko::cast
