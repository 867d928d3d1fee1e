#pragma once

/// The rows that the catalogue gives by itself, whoever is watching.

#include "vesko_play/controllers/catalog/catalog_context.h"
#include "vesko_play/services/rankings/vesko_trending.h"

#include <QVariant>

#include <optional>
#include <string_view>
#include <vector>

namespace vesko {

/// The film and the series that the screens show large.
struct FeaturedCards {
    std::optional<Position> position(ItemKind kind) const;
    void show(ItemKind kind, std::optional<Position> position);
    /// Features the title after the present one among `visible`. False, and nothing changed, when there is
    /// no other.
    bool step_on(const Catalog& catalog, ItemKind kind, const ShownCards& visible);

    std::optional<ShownCard> movie;
    std::optional<ShownCard> series;
};

/// The recently added titles, handed to the interface block by block.
class RecentRow {
public:
    const ShownCards& cards() const { return cards_; }
    int total() const { return static_cast<int>(titles_.size()); }
    bool contains(Position position) const;

    void open(std::vector<Position> titles);
    /// False when the row lacks it.
    bool drop(Position title);
    /// False when everything is on show already.
    bool show_more();

private:
    std::vector<Position> titles_;
    ShownCards cards_;
};

/// One weekly top ten. Its cards stay as they were when ranked.
class RankingRow {
public:
    void open(const std::vector<RankingEntry>& entries);
    QVariantList draw(const CardPresenter& presenter) const;
    /// Those below move up a place. False when the row lacks it.
    bool drop(Position title);

private:
    struct Place {
        Position title;
        QVariantMap fields;
        ShownCard card;
    };

    std::vector<Place> places_;
};

struct HomeRows {
    FeaturedCards featured;
    RecentRow recent;
    RankingRow top_ten;
    RankingRow top_ten_movies;
    RankingRow top_ten_series;

    /// Takes a title found adult out of every row, and steps the featured one on among `visible`. What
    /// changed is added to `changes`. True when another title is featured in its place.
    [[nodiscard]] bool hide(Position title, const Catalog& catalog, const ShownCards& visible,
                            std::vector<Change>& changes);
};

/// The first few channels that are not adult.
QVariantList featured_channel_cards(const CatalogContext& context);

/// Distinct cover addresses of the first titles that are not adult, for the profile picker.
QVariantList profile_cover_urls(const Catalog& catalog);

/// The cards related to `card` among the films ("Filme") or the series ("Série").
QVariantList related_cards(const CatalogContext& context, const QVariantMap& card, std::string_view type);

} // namespace vesko
