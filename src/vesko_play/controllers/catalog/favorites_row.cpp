/*
 * Turns stored favourites into cards and tells what a new list changes. show drops withheld and
 * adult entries, completes the rest from the open catalogue where they are found there, groups
 * versions of one work, and compares the outcome with what it held. withhold and release edit only
 * the list of withheld entries, so their effect appears at the next show.
 */
#include "vesko_play/controllers/catalog/favorites_row.h"

#include "vesko_play/controllers/catalog/card_variant.h"
#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/catalog/adult_content.h"
#include "vesko_play/services/catalog/item_json.h"
#include "vesko_play/services/catalog/title_versions.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vesko {
namespace {

Favorites media_favorites(Favorites favorites)
{
    // Other types, such as channels, are dropped, so adding a channel sets any but not titles.
    std::erase_if(favorites, [](const Favorite& favorite) {
        return favorite.type != type_word(ItemKind::Movie) && favorite.type != type_word(ItemKind::Series);
    });
    return favorites;
}

} // namespace

FavoritesRow::Difference FavoritesRow::show(Favorites entries)
{
    std::vector<CatalogItem> records;
    visible_entries_.clear();
    for (const Favorite& entry : entries) {
        if (std::ranges::any_of(withheld_, [&](const FavoriteRename& withheld) {
                return withheld.id == entry.id && withheld.type == entry.type;
            })) {
            // Withheld entries get no card but stay in entries_, which takes the full list below.
            continue;
        }
        CatalogItem record = favorite_record(entry);
        const auto card = state_.find(entry.type, entry.id);
        // An entry keeps no category, so one that came from another computer may not look adult by itself.
        if (!is_adult_item(record) && !(card && state_.is_adult(*card))) {
            // The entry keeps the title that it had when it was taken, and the provider may have renamed it.
            if (card) {
                record.title = state_.item(*card).title.view();
            }
            // The record made from an entry has no logo, so without a match in the catalogue it is
            // empty.
            record.logo_url = card ? state_.item(*card).logo_url.view() : "";
            records.push_back(std::move(record));
            // Follows the stored order, while the cards are regrouped by work below.
            visible_entries_.push_back(entry);
        }
    }
    QVariantList cards;
    for (const CatalogItem& record : organize_versions(records, version_facts, KeepVersion::First).joined()) {
        cards.append(card_variant(record));
    }

    // Compared before the moves below. The cards are checked too because a rename in the catalogue
    // changes them while the entries stay equal.
    const Difference difference{.any = entries != entries_ || cards != cards_,
                                .titles = media_favorites(entries) != media_favorites(entries_)};
    entries_ = std::move(entries);
    cards_ = std::move(cards);
    return difference;
}

void FavoritesRow::withhold(const std::vector<FavoriteRename>& entries, bool fresh)
{
    if (fresh) {
        withheld_.clear();
    }
    for (const FavoriteRename& entry : entries) {
        // Id and type together identify an entry, so one id may be held both as a film and as a
        // series.
        if (std::ranges::none_of(withheld_, [&](const FavoriteRename& held) {
                return held.id == entry.id && held.type == entry.type;
            })) {
            withheld_.push_back(entry);
        }
    }
}

void FavoritesRow::release(const Favorites& chosen)
{
    std::erase_if(withheld_, [&](const FavoriteRename& withheld) {
        return std::ranges::any_of(chosen, [&](const Favorite& favorite) {
            return favorite.id == withheld.id && favorite.type == withheld.type;
        });
    });
}

CatalogItem favorite_record(const Favorite& favorite)
{
    CatalogItem record;
    record.id = favorite.id;
    record.title = favorite.title;
    record.type = favorite.type;
    record.meta = favorite.meta;
    record.badge = favorite.badge;
    record.accent = favorite.accent;
    record.shade = favorite.shade;
    return record;
}

Favorites favorites_from_cards(const QVariantList& cards)
{
    Favorites favorites;
    for (const QVariant& card : cards) {
        const Json fields = from_variant(card);
        // Cards that are not objects or look adult are skipped; the others keep their order.
        if (fields.is_object() && !is_adult_item(item_from_json(fields))) {
            favorites.push_back(favorite_from_json(fields));
        }
    }
    return favorites;
}

} // namespace vesko
