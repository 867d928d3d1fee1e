#pragma once

/// Bytes in a named character set to UTF-8.

#include <string>
#include <string_view>

namespace vesko::text {

/// An empty or unknown `charset` means UTF-8. Each malformed sequence becomes U+FFFD; sound UTF-8 is not
/// copied.
std::string decode(std::string bytes, std::string_view charset = {});

} // namespace vesko::text
