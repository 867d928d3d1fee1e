#pragma once

/// The favourites of the open source, shown with the catalogue's covers, which are never stored.

#include "vesko_play/controllers/catalog/catalog_state.h"
#include "vesko_play/services/library/favorite_store.h"

#include <QVariant>

#include <cstdint>
#include <utility>
#include <vector>

namespace vesko {

/// Its callers store the list and announce the change.
class FavoritesRow {
public:
    struct Difference {
        bool any = false;
        bool titles = false; ///< Among films and series, from which recommendations are drawn.
    };

    explicit FavoritesRow(const CatalogState& state) : state_(state) {}

    /// The list as stored.
    const Favorites& entries() const { return entries_; }
    /// Those that the interface knows of: the adult ones are hidden.
    const Favorites& visible_entries() const { return visible_entries_; }
    /// The visible entries; one version of each work first.
    const QVariantList& cards() const { return cards_; }

    Difference show(Favorites entries);
    /// Leaves these out of the visible entries, wherever the list comes from, until `release` names them.
    /// `fresh` for a new catalogue, which withholds no other.
    void withhold(const std::vector<FavoriteRename>& entries, bool fresh = false);
    const std::vector<FavoriteRename>& withheld() const { return withheld_; }
    /// The user has chosen these, for the titles that now hold them.
    void release(const Favorites& chosen);

    /// The renames of the open catalogue that `entries` hold: the store makes them once the writes queued
    /// before have ended, and any write to the store after its revision `renamed_at()` has made them.
    const std::vector<FavoriteRename>& renames() const { return renames_; }
    std::uint64_t renamed_at() const { return renamed_at_; }
    void set_renames(std::vector<FavoriteRename> renames, std::uint64_t renamed_at)
    {
        renames_ = std::move(renames);
        renamed_at_ = renamed_at;
    }

private:
    const CatalogState& state_;
    std::vector<FavoriteRename> renames_;
    std::uint64_t renamed_at_ = 0;
    std::vector<FavoriteRename> withheld_; ///< `id` is the stored one
    Favorites entries_;
    Favorites visible_entries_;
    QVariantList cards_;
};

/// The entry as a record, for the rules that read records.
CatalogItem favorite_record(const Favorite& favorite);

/// What may be stored of the cards that the interface sent: those that are maps and not adult.
Favorites favorites_from_cards(const QVariantList& cards);

} // namespace vesko
