#pragma once

/// The rows that follow from what a profile has favourited and watched.

#include "vesko_play/controllers/catalog/catalog_context.h"
#include "vesko_play/controllers/catalog/continue_watching.h"
#include "vesko_play/controllers/catalog/favorites_row.h"
#include "vesko_play/controllers/catalog/ranked_recommendations.h"
#include "vesko_play/controllers/catalog/watch_history.h"

#include <cstdint>
#include <optional>

namespace vesko {

class PersonalRows {
public:
    PersonalRows(const CatalogContext& context, const WatchHistory& history)
        : favorites(context.state),
          continue_watching(context.state, history, context.presenter),
          context_(context),
          rankings_(context.owner)
    {}

    const ShownCards& recommendations() const { return recommendations_; }
    /// From the other two rows as they stand, which a ranking under way no longer follows. True when they
    /// were ranked at once: the caller announces them. A large catalogue is ranked in the background instead,
    /// and the row announces itself once the result is still that of its catalogue and of these seeds.
    [[nodiscard]] bool rebuild_recommendations();
    /// Takes a title found adult off the recommendations at once, before they are ranked again. False when
    /// they did not hold it.
    bool drop_recommendation(Position title) { return remove_cards(recommendations_, title) > 0; }
    /// For a new catalogue: takes `ranked` when it comes from the seeds of the other two rows as they now
    /// stand, and ranks them again otherwise. Until a ranking in the background comes, the row keeps those of
    /// its titles that the new catalogue holds as well, when it replaced `former` of the same source, and is
    /// empty otherwise. The caller announces them.
    void open_recommendations(std::optional<RankedRecommendations> ranked, const Catalog* former);

    FavoritesRow favorites;
    ContinueWatching continue_watching;

private:
    RecommendationSeeds seeds() const;
    void rank_in_background(RecommendationSeeds seeds);

    const CatalogContext& context_;
    ShownCards recommendations_;
    std::uint64_t request_ = 0;
    BackgroundWorker queued_ranking_;
    SerialJobQueue rankings_;
};

} // namespace vesko
