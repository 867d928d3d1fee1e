#pragma once

/// Fetches a film's description from the provider, or from the day's cache, and merges it into its card.

#include "vesko_play/controllers/catalog/card_requests.h"
#include "vesko_play/controllers/catalog/card_updater.h"
#include "vesko_play/controllers/catalog/catalog_context.h"

#include <cstdint>
#include <string_view>

namespace vesko {

/// Whether the card tells nothing of the film's story.
bool lacks_synopsis(const MovieItem& movie);

/// The card's flags tell how far it is: `detailsLoading`, `detailsLoaded`, `detailsLoadFailed`.
class MovieDetailsLoader {
public:
    enum class Goal : std::uint8_t {
        Description, ///< Nothing is fetched for a film whose details are loaded.
        Backdrop,    ///< Nothing is fetched for a film that has one, or was asked about before.
    };

    MovieDetailsLoader(const CatalogContext& context, CardUpdater& cards) : context_(context), cards_(cards)
    {}

    void load(std::string_view provider_id, std::string_view content_id, Goal goal = Goal::Description);

    bool busy() const { return requests_.busy(); }

private:
    void merge(const CardRequest& request, const MovieDetails& details);
    void mark_failed(const CardRequest& request);

    const CatalogContext& context_;
    CardUpdater& cards_;
    CardRequests requests_{context_.state};
};

} // namespace vesko
