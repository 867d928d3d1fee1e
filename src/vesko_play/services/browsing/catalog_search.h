#pragma once

/// The search over films, series and channels, tolerant of parts of words and of typing errors.

#include "vesko_play/services/browsing/search_index.h"
#include "vesko_play/services/catalog/catalog.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace vesko {

inline constexpr std::size_t DEFAULT_SEARCH_LIMIT = 40;

struct SearchResult {
    /// Films, then series, then channels; within each the best match first, and further versions of a work
    /// last.
    std::vector<Position> items;
    /// All matches, those beyond the limit too.
    std::size_t total = 0;

    friend bool operator==(const SearchResult&, const SearchResult&) = default;
};

/// `index` is of this catalogue, now or before some records were replaced. What is adult in `catalog` is
/// never found, whatever the index holds.
[[nodiscard]] SearchResult search_catalog(std::string_view query, const Catalog& catalog,
                                          const SearchIndex& index,
                                          std::size_t limit_per_type = DEFAULT_SEARCH_LIMIT);

/// The record as a row of results shows it: with `type` and `live`, and a channel with a card's captions.
[[nodiscard]] CatalogItem presented_item(CatalogItem item, ItemKind kind);

} // namespace vesko
