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

private:
    struct Place {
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
};

/// The first few channels that are not adult.
QVariantList featured_channel_cards(const CatalogContext& context);

/// Distinct cover addresses of the first titles that are not adult, for the profile picker.
QVariantList profile_cover_urls(const Catalog& catalog);

/// The cards related to `card` among the films ("Filme") or the series ("Série").
QVariantList related_cards(const CatalogContext& context, const QVariantMap& card, std::string_view type);

} // namespace vesko
