#pragma once

/// Derives the genres of a film or series from its metadata, its category and its description.

#include "vesko_play/services/catalog/catalog_item.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

/// A category value made of this prefix and a genre name selects by genre.
inline constexpr std::string_view SERIES_GENRE_PREFIX = "genre:";

/// Every genre that can be derived.
inline constexpr std::array<std::string_view, 18> GENRE_NAMES{
    "Ação",     "Animação", "Aventura", "Comédia",           "Crime",  "Documentário",
    "Drama",    "Família",  "Fantasia", "Ficção científica", "Guerra", "História",
    "Mistério", "Música",   "Romance",  "Suspense",          "Terror", "Faroeste"};

/// A set of genres: bit `i` stands for `GENRE_NAMES[i]`.
using GenreMask = std::uint32_t;

/// The bit of the genre with exactly this name; 0 for any other text.
[[nodiscard]] constexpr GenreMask genre_bit(std::string_view name)
{
    for (std::size_t row = 0; row < GENRE_NAMES.size(); ++row) {
        if (GENRE_NAMES[row] == name) {
            return GenreMask{1} << row;
        }
    }
    return 0;
}

/// The genre that a whole label stands for ("Comedy" gives "Comédia"), or the empty text.
[[nodiscard]] std::string_view canonical_series_genre(std::string_view label);

/// The item's stored genres, or derived ones when it stores none.
[[nodiscard]] std::vector<std::string> content_item_genres(const CatalogItem& item);

/// The genres that the item's present texts give, whatever it stores.
[[nodiscard]] GenreMask derived_genres(const CatalogItem& item);

/// The genres that the text of a `genre` field gives by itself.
[[nodiscard]] GenreMask label_genres(std::string_view genre);

/// Fills an empty `provider_category` and replaces `content_genres` by a fresh derivation.
void decorate_content_genres(CatalogItem& item);
/// The same for many items, in parallel.
void decorate_content_genres(std::span<CatalogItem> items);

} // namespace vesko
