#pragma once

/// The program's one version string. The build reads it from here.

#include <string_view>

namespace vesko {

inline constexpr std::string_view VERSION = "1.1.11";

} // namespace vesko
