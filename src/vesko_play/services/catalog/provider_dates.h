#pragma once

/// The two readings of the dates that providers send: a number to order by, and a true instant.

#include <cstdint>
#include <string_view>

namespace vesko {

/// A number that grows with the date, never negative: a numeric text without its fraction, else its first
/// fourteen digits ("2024-03-12" gives 20240312). Seconds, milliseconds and digits are not reconciled.
[[nodiscard]] std::int64_t timestamp_from(std::string_view value);

/// Seconds since the epoch, from seconds, milliseconds or an ISO 8601 date, which is UTC unless it has an
/// offset. 0 for anything else, and for an instant that is not after the epoch.
[[nodiscard]] std::int64_t epoch_seconds_from(std::string_view value);

} // namespace vesko
