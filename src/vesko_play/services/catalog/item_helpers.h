#pragma once

/// What every provider needs to fill a record: comparison forms, identifiers, colours, years and numbers.
///
/// Where a provider's value is not a text, pass its text form, or the empty text for an empty value.

#include "vesko_play/support/value.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace vesko {

struct ColorPair {
    std::string_view accent;
    std::string_view shade;

    friend bool operator==(const ColorPair&, const ColorPair&) = default;
};

/// The colours of cards without artwork.
inline constexpr std::array<ColorPair, 6> PALETA_VESKO{{
    {"#E3172D", "#3B080F"},
    {"#C20E25", "#31090F"},
    {"#99182A", "#29090F"},
    {"#D52A3F", "#3A0B13"},
    {"#841426", "#22080D"},
    {"#B51B30", "#2C090F"},
}};

/// Without accents, case-folded, white space collapsed and trimmed; punctuation and other scripts stay.
[[nodiscard]] std::string normalize_text(std::string_view value);

/// The ASCII letters and digits of the normalised text, joined by hyphens; `fallback` when there are none.
[[nodiscard]] std::string slugify(std::string_view value, std::string_view fallback = "item");

/// "prefix-slug-digest": the same on every load, and different for items that only share a title.
[[nodiscard]] std::string stable_identifier(std::string_view prefix, std::string_view identity,
                                            std::string_view title);
/// The same with the whole digest: for titles whose short digests agree, which the short one would give one
/// key.
[[nodiscard]] std::string distinct_identifier(std::string_view prefix, std::string_view identity,
                                              std::string_view title);

/// The palette entry that belongs to an identity.
[[nodiscard]] ColorPair visual_identity(std::string_view identity);

/// A year in brackets that ends any of the values, else the first free-standing year; 0 when there is none.
[[nodiscard]] int extract_year(std::initializer_list<std::string_view> values);

/// The value as a finite number, else `fallback`.
[[nodiscard]] double number_or_default(const Json& value, double fallback = 0.0);

/// The key under which the local data of a source is stored: 64 hexadecimal digits that reveal no address.
[[nodiscard]] std::string source_fingerprint(std::string_view source_type, std::string_view source_identity);

} // namespace vesko
