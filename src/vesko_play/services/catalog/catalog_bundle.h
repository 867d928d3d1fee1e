#pragma once

/// The catalogue of one source while a single thread still owns it: as loaded, and during preparation.

#include "vesko_play/services/catalog/catalog_item.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vesko {

/// Move it rather than copy it. Once prepared it becomes a `Catalog`, which threads can share.
struct CatalogBundle {
    std::string source_type; ///< "xtream" or "m3u".
    std::string source_name; ///< A short label for display.
    std::vector<MovieItem> movies = {};
    std::vector<SeriesItem> series = {};
    std::vector<ChannelItem> channels = {};
    /// False for a list stored before its titles said whether their identifier names them: its entries stay
    /// where they are until a list that says comes.
    bool identities_marked = true;

    [[nodiscard]] std::size_t total_items() const { return movies.size() + series.size() + channels.size(); }

    friend bool operator==(const CatalogBundle&, const CatalogBundle&) = default;
};

} // namespace vesko
