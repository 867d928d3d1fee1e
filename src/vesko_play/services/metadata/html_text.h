#pragma once

/// Turns the simple HTML fragments that sources use for summaries into plain text.

#include <optional>
#include <string>
#include <string_view>

namespace vesko::metadata {

/// The runs of text between markup, one blank apart; nothing when there is no text. Character references are
/// decoded twice, because summaries are often escaped twice.
std::optional<std::string> strip_html(std::string_view html);

} // namespace vesko::metadata
