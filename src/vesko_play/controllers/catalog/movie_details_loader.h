#pragma once

/// Fetches a film's description from the provider, or from the day's cache, and merges it into its card.

#include "vesko_play/controllers/catalog/card_updater.h"
#include "vesko_play/controllers/catalog/catalog_context.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace vesko {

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

    /// Whether any job has yet to report, of whichever catalogue.
    bool busy() const { return !running_.empty(); }

private:
    struct Request {
        std::string id;
        std::uint64_t generation;
        Position movie;
    };

    /// Forgets the job, and tells whether its catalogue is still on show.
    bool finish(const Request& request);
    void merge(const Request& request, const MovieDetails& details);
    void mark_failed(const Request& request);

    const CatalogContext& context_;
    CardUpdater& cards_;
    std::set<std::string> running_;
};

} // namespace vesko
