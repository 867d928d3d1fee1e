#pragma once

/// The open catalogue: three lists of immutable records, and the positions by which everything refers to
/// them.

#include "vesko_play/services/catalog/catalog_bundle.h"
#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/catalog/item_list.h"

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace vesko {

/// "Filme", "Série" or "Canal".
[[nodiscard]] constexpr std::string_view type_word(ItemKind kind)
{
    constexpr std::array<std::string_view, ITEM_KINDS.size()> WORDS{"Filme", "Série", "Canal"};
    return WORDS[static_cast<std::size_t>(kind)];
}

/// Where a card is. Lists never grow, shrink or reorder, so it holds for the life of its catalogue; only an
/// episode index lapses, when its series is given another episode list.
struct Position {
    static constexpr std::int32_t NO_EPISODE = -1;

    ItemKind kind = ItemKind::Movie;
    ItemIndex index = 0;
    std::int32_t episode = NO_EPISODE; ///< Index into the series' `episode_items`.

    [[nodiscard]] bool is_episode() const { return episode != NO_EPISODE; }

    friend auto operator<=>(const Position&, const Position&) = default;
};

/// A value: its owner changes it with `replace` and gives workers a copy, which is a snapshot (see
/// `ItemList`). Destroying the last copy frees every record, so that is best not done on the GUI thread.
struct Catalog {
    std::string source_type;
    std::string source_name;
    ItemList movies;
    ItemList series;
    ItemList channels;

    Catalog() = default;
    /// Takes over the records as they are and derives their facts in parallel.
    explicit Catalog(CatalogBundle bundle);

    [[nodiscard]] const ItemList& list(ItemKind kind) const
    {
        return this->*LISTS[static_cast<std::size_t>(kind)];
    }
    [[nodiscard]] ItemList& list(ItemKind kind) { return this->*LISTS[static_cast<std::size_t>(kind)]; }
    [[nodiscard]] std::size_t total_items() const
    {
        return std::size_t{movies.size()} + series.size() + channels.size();
    }

    /// The record at a position; for an episode's position, its series.
    [[nodiscard]] const CatalogItem& item(Position position) const
    {
        return list(position.kind)[position.index];
    }
    [[nodiscard]] const ItemFacts& facts(Position position) const
    {
        return list(position.kind).facts(position.index);
    }
    /// Null when the position names no episode of its series.
    [[nodiscard]] const EpisodeItem* episode(Position position) const;

    void replace(Position position, CatalogItem item)
    {
        list(position.kind).replace(position.index, std::move(item));
    }

    /// Copies of all records, free to be changed.
    [[nodiscard]] CatalogBundle to_bundle() const;

private:
    static constexpr std::array LISTS{&Catalog::movies, &Catalog::series, &Catalog::channels};
};

} // namespace vesko
