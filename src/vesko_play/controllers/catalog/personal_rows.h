#pragma once

/// The rows that follow from what a profile has favourited and watched.

#include "vesko_play/controllers/catalog/catalog_context.h"
#include "vesko_play/controllers/catalog/continue_watching.h"
#include "vesko_play/controllers/catalog/favorites_row.h"
#include "vesko_play/controllers/catalog/watch_history.h"

namespace vesko {

class PersonalRows {
public:
    PersonalRows(const CatalogContext& context, const WatchHistory& history)
        : favorites(context.state),
          continue_watching(context.state, history, context.presenter),
          state_(context.state)
    {}

    const ShownCards& recommendations() const { return recommendations_; }
    /// From the other two rows as they stand. The caller announces it.
    void rebuild_recommendations();

    FavoritesRow favorites;
    ContinueWatching continue_watching;

private:
    const CatalogState& state_;
    ShownCards recommendations_;
};

} // namespace vesko
