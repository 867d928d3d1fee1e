#pragma once

/// Draws cards for the interface: a record's map with its watch progress, made only for the cards on show.

#include "vesko_play/controllers/catalog/catalog_state.h"
#include "vesko_play/controllers/catalog/watch_history.h"

#include <QVariant>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace vesko {

/// One card of a view. It follows its position, and remembers its last drawing, so that reading a long grid
/// again converts only what has changed.
class ShownCard {
public:
    explicit ShownCard(Position position) : position_(position) {}
    /// A card that keeps this record whatever happens to the catalogue. Its progress still follows.
    ShownCard(ItemKind kind, ItemPtr record) : position_{kind}, fixed_(std::move(record)) {}

    ItemKind kind() const { return position_.kind; }
    /// Nothing for a card with a record of its own.
    std::optional<Position> position() const { return fixed_ ? std::nullopt : std::optional(position_); }
    ItemPtr record(const Catalog& catalog) const;

    /// Becomes the card of the same title in the catalogue that replaced `former`. One that has left the
    /// catalogue stays as it was.
    void carry_over(const Catalog& former, const CatalogState& state);

private:
    friend class CardPresenter;

    struct Drawing {
        ItemPtr record;
        WatchHistory::Revision revision = 0;
        CardProgress progress; ///< Of a film.
        QVariantMap map;
    };

    Position position_;
    ItemPtr fixed_;
    mutable Drawing drawing_;
};

using ShownCards = std::vector<ShownCard>;

ShownCards cards_at(std::span<const Position> positions);
ShownCards cards_at(ItemKind kind, std::span<const ItemIndex> indexes);
bool holds(const ShownCards& cards, Position position);
/// Takes the cards of `position` away, and tells how many there were.
std::size_t remove_cards(ShownCards& cards, Position position);

class CardPresenter {
public:
    CardPresenter(const CatalogState& state, const WatchHistory& history) : state_(state), history_(history)
    {}

    /// Adapts a record to one view. A card is always drawn with the same look.
    using Look = CatalogItem (*)(CatalogItem item, ItemKind kind);

    QVariantMap draw(const ShownCard& card, Look look = nullptr) const;
    /// An empty map for no card.
    QVariantMap draw(const std::optional<ShownCard>& card) const;
    QVariantList draw(const ShownCards& cards, Look look = nullptr) const;
    QVariantMap draw(Position position) const { return draw(ShownCard(position)); }
    QVariantList draw_all(ItemKind kind) const;

private:
    bool progress_changed(const ShownCard& card) const;
    CardProgress movie_progress(const MovieItem& movie) const;
    CatalogItem with_progress(CatalogItem item, ItemKind kind) const;

    const CatalogState& state_;
    const WatchHistory& history_;
};

} // namespace vesko
