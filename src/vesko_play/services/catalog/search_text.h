#pragma once

/// The plain form in which searches, genre keys and outside rankings compare texts.

#include "vesko_play/support/text.h"

#include <string>
#include <string_view>

namespace vesko {

/// Only a-z and 0-9, with single blanks between words: "Ação & Aventura!" gives "acao aventura". Letters that
/// have no such base ("ß", "ø", other scripts) separate words.
[[nodiscard]] inline std::string normalize_search_text(std::string_view value)
{
    return text::fold(
        value, {.letter_case = text::Fold::Case::Lower, .separators = text::Fold::Separators::AsciiWords});
}

} // namespace vesko
