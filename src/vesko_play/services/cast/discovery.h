#pragma once

/// Finds Cast receivers by multicast DNS.

#include "vesko_play/services/cast/device_directory.h"

#include <chrono>
#include <stop_token>
#include <vector>

namespace vesko::cast {

/// Asks on every interface that can multicast, and listens until `duration` is over or a stop is requested.
/// It takes an answer only from port 5353 of a sender on the link of one of those interfaces, and a receiver
/// only at an address on such a link. Throws CastError when no socket can be opened.
std::vector<Device> discover_devices(std::chrono::milliseconds duration, const std::stop_token& stop);

} // namespace vesko::cast
