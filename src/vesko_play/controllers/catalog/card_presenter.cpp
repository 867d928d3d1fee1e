/*
 * Converts catalogue records into the maps that QML reads and keeps the last map of a card inside
 * the card itself. ShownCard finds its record, either its own or the one at its position, and
 * CardPresenter compares that record and the history's revision with the last drawing before it
 * converts again. When a new catalogue replaces the old one, carry_over moves a card to its
 * title's new position and saves the drawing if the record is equal. Progress is stamped on a copy
 * just before conversion, so the catalogue's records never carry it.
 */
#include "vesko_play/controllers/catalog/card_presenter.h"

#include "vesko_play/controllers/catalog/card_variant.h"
#include "vesko_play/services/catalog/catalog_decoration.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace vesko {
namespace {

// Serves films and episodes alike; a series gets no progress of its own, only its episodes do.
template <typename Record>
void stamp_progress(Record& record, const std::string& key, const WatchHistory& history)
{
    const CardProgress shown = history.card_progress(key, record.duration_seconds);
    record.progress_key = key;
    record.position_ms = shown.position_ms;
    record.duration_ms = shown.duration_ms;
    record.progress = shown.progress;
    record.watched = shown.watched;
}

/// No answer will come for a card that is no longer in the catalogue.
ItemPtr without_loading_marks(CatalogItem item)
{
    clear_loading_flags(item);
    return std::make_shared<const CatalogItem>(std::move(item));
}

} // namespace

ItemPtr ShownCard::record(const Catalog& catalog) const
{
    return fixed_ ? fixed_ : catalog.list(position_.kind).share(position_.index);
}

// Needs both catalogues at once: `former` to learn which title the old position meant, and `state`
// already holding the new one. A card that had a record of its own follows the catalogue again
// once its title is found there.
void ShownCard::carry_over(const Catalog& former, const CatalogState& state)
{
    const ItemPtr before = record(former);
    const auto found = state.find(kind(), identity_of(*before));
    position_ = found.value_or(position_);
    fixed_ = found ? nullptr : without_loading_marks(*before);
    // Nearly every card comes through a refresh unchanged, and a long grid takes many frames to redraw.
    if (ItemPtr after = record(state.catalog()); drawing_.record && *drawing_.record == *after) {
        // draw compares records by pointer, so taking the new pointer for an equal record is what
        // keeps the old map in use.
        drawing_.record = std::move(after);
    }
}

ShownCards cards_at(std::span<const Position> positions)
{
    return ShownCards(positions.begin(), positions.end());
}

ShownCards cards_at(ItemKind kind, std::span<const ItemIndex> indexes)
{
    ShownCards cards;
    cards.reserve(indexes.size());
    for (const ItemIndex index : indexes) {
        cards.emplace_back(Position{kind, index});
    }
    return cards;
}

bool holds(const ShownCards& cards, Position position)
{
    // A card with its own record has no position, and an empty optional equals no position, so
    // such a card never matches here or in remove_cards.
    return std::ranges::any_of(cards, [&](const ShownCard& card) { return card.position() == position; });
}

std::size_t remove_cards(ShownCards& cards, Position position)
{
    return std::erase_if(cards, [&](const ShownCard& card) { return card.position() == position; });
}

QVariantMap CardPresenter::draw(const ShownCard& card, Look look) const
{
    ShownCard::Drawing& drawing = card.drawing_;
    ItemPtr record = card.record(state_.catalog());
    // The order of the tests matters: progress_changed dereferences the drawn record, which is
    // null before the first drawing, but then the pointers already differ.
    if (record != drawing.record || progress_changed(card)) {
        drawing.map =
            card_variant(with_progress(look != nullptr ? look(*record, card.kind()) : *record, card.kind()));
        drawing.progress = card.kind() == ItemKind::Movie ? movie_progress(*record) : CardProgress();
        // Moved last, because the two statements above still read the record.
        drawing.record = std::move(record);
    }
    // Advanced even when the map is reused, so the next reading asks only about history changes
    // after this one.
    drawing.revision = history_.revision();
    return drawing.map;
}

QVariantMap CardPresenter::draw(const std::optional<ShownCard>& card) const
{
    return card ? draw(*card) : QVariantMap();
}

QVariantList CardPresenter::draw(const ShownCards& cards, Look look) const
{
    QVariantList maps;
    maps.reserve(static_cast<qsizetype>(cards.size()));
    for (const ShownCard& card : cards) {
        maps.append(draw(card, look));
    }
    return maps;
}

// Goes past the cards and their kept drawings: each call converts the whole list of this kind.
QVariantList CardPresenter::draw_all(ItemKind kind) const
{
    QVariantList maps;
    for (const CatalogItem& item : state_.catalog().list(kind)) {
        maps.append(card_variant(with_progress(item, kind)));
    }
    return maps;
}

bool CardPresenter::progress_changed(const ShownCard& card) const
{
    const ShownCard::Drawing& drawing = card.drawing_;
    if (drawing.revision == history_.revision()) {
        return false;
    }
    // A revision moves for any title, so a film is redrawn only if its own progress differs from
    // the drawn one.
    if (card.kind() == ItemKind::Movie) {
        return movie_progress(*drawing.record) != drawing.progress;
    }
    // Without episodes nothing is stamped on a series, so no change in the history can alter its
    // map.
    return !drawing.record->episode_items.empty()
           && history_.series_changed_since(drawing.revision, identity_of(*drawing.record));
}

CardProgress CardPresenter::movie_progress(const MovieItem& movie) const
{
    return history_.card_progress(movie_progress_key(movie), movie.duration_seconds);
}

// Takes the item by value, so the stamps go to this copy and not to the shared record.
CatalogItem CardPresenter::with_progress(CatalogItem item, ItemKind kind) const
{
    if (kind == ItemKind::Movie) {
        stamp_progress(item, movie_progress_key(item), history_);
    } else if (!item.episode_items.empty()) {
        for (EpisodeItem& episode : item.episode_items.edit()) {
            stamp_progress(episode, episode_progress_key(item, episode), history_);
        }
    }
    return item;
}

} // namespace vesko
