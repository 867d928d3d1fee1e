#pragma once

/// The catalogue of one source while a single thread still owns it: as loaded, and during preparation.

#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/catalog/item_facts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vesko {

enum class ItemKind : std::uint8_t { Movie, Series, Channel };

inline constexpr std::array ITEM_KINDS{ItemKind::Movie, ItemKind::Series, ItemKind::Channel};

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
    /// For a list whose records were decorated as they were read, their facts in the same order, which
    /// `decorate_catalog` takes over; empty for a list that was not. A record changed since is given to
    /// `redecorate` (catalog_decoration.h).
    std::vector<ItemFacts> movie_facts = {};
    std::vector<ItemFacts> series_facts = {};
    std::vector<ItemFacts> channel_facts = {};

    [[nodiscard]] std::size_t total_items() const { return movies.size() + series.size() + channels.size(); }

    [[nodiscard]] std::vector<CatalogItem>& list(ItemKind kind)
    {
        static constexpr std::array LISTS{&CatalogBundle::movies, &CatalogBundle::series,
                                          &CatalogBundle::channels};
        return this->*LISTS[static_cast<std::size_t>(kind)];
    }
    [[nodiscard]] std::vector<ItemFacts>& facts(ItemKind kind)
    {
        static constexpr std::array FACTS{&CatalogBundle::movie_facts, &CatalogBundle::series_facts,
                                          &CatalogBundle::channel_facts};
        return this->*FACTS[static_cast<std::size_t>(kind)];
    }

    friend bool operator==(const CatalogBundle&, const CatalogBundle&) = default;
};

} // namespace vesko
