#pragma once

/// Turns a provider's category name into the label that the interface shows.

#include <string>
#include <string_view>

namespace vesko {

/// The category of what has none.
inline constexpr std::string_view GENERAL_CATEGORY = "Geral";

/// The value under which an item is counted and selected: its category text trimmed, or "Geral".
[[nodiscard]] std::string_view category_value(std::string_view category);

/// Without the emojis, symbols and marks at its ends, and with single blanks; "Geral" when nothing is left.
[[nodiscard]] std::string clean_category_label(std::string_view value);

} // namespace vesko
