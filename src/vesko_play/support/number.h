#pragma once

/// Numbers to and from text, the same under every locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesko {

/// Reads a whole number with an optional sign. White space around it, digits of any script and single
/// underscores between digits are allowed; "7.0" and anything beyond 64 bits are not.
std::optional<std::int64_t> parse_integer(std::string_view text);

/// Reads a decimal literal by the same rules, with an optional point and exponent. "inf" and "nan" are
/// numbers too, so test the result where only finite ones will do.
std::optional<double> parse_double(std::string_view text);

/// The shortest text that reads back to `value`: "12.0", "0.5", "1000000.0", "1e+16". Stored hashes rely on
/// it.
std::string double_text(double value);

/// Drops the fraction; nothing for a value that is not finite or does not fit.
std::optional<std::int64_t> truncate_to_integer(double value);

/// Rounds to `decimals` places, an exact half going to the even digit.
double round_to(double value, int decimals = 0);

} // namespace vesko
