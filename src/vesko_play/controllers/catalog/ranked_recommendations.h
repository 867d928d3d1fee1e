#pragma once

/// Recommendations ranked ahead of their publication, and what tells whether they still hold.

#include "vesko_play/controllers/catalog/catalog_state.h"
#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/watch_progress.h"

#include <vector>

namespace vesko {

/// What the recommendations are drawn from: the favourites that the interface knows of and the titles being
/// watched, as the other two rows show them.
struct RecommendationSeeds {
    Favorites favorites;
    std::vector<Position> watching;

    friend bool operator==(const RecommendationSeeds&, const RecommendationSeeds&) = default;
};

/// Recommendations ranked from these seeds, in the catalogue they were ranked in.
struct RankedRecommendations {
    RecommendationSeeds seeds;
    std::vector<Position> row;
};

/// Safe on any thread: the recommendations that `source`, once open, would show from these lists of its
/// stores. `source` is lent to the ranking and handed back as it was.
RankedRecommendations rank_recommendations_ahead(OpenSource& source, const ProgressRecords& records,
                                                 const Favorites& favorites);

} // namespace vesko
