#pragma once

/// Dates as HTTP headers write them.

#include <chrono>
#include <optional>
#include <string_view>

namespace vesko {

/// Reads "Wed, 12 Mar 2025 12:00:05 GMT" and its older variants. A date without a zone is in UTC.
std::optional<std::chrono::sys_seconds> parse_http_date(std::string_view text);

} // namespace vesko
