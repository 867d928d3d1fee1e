#pragma once
/// Between our UTF-8 and the UTF-16 of Windows. What is invalid becomes U+FFFD.

#include <string>
#include <string_view>

namespace vesko {

std::wstring to_wide(std::string_view text);
std::string from_wide(std::wstring_view text);

} // namespace vesko
