#pragma once

/// Looks a title up in the public sources, and merges the answer into its card.

#include "vesko_play/controllers/catalog/card_updater.h"
#include "vesko_play/controllers/catalog/catalog_context.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace vesko {

namespace metadata {
struct ItemLookup;
}

/// The card's flags tell how far it is: `metadataLoading`, `metadataChecked`, `metadataError`.
class MetadataEnricher {
public:
    MetadataEnricher(const CatalogContext& context, CardUpdater& cards) : context_(context), cards_(cards) {}

    /// For the interface. The title must not be blank, but it is the card's own that is looked up.
    void enrich(std::string_view content_id, std::string_view title, std::string_view display_type);
    /// Does nothing for a card that was checked or is being looked up. `failed` is called only while the
    /// catalogue is still on show.
    void enrich(Position card, std::function<void()> failed = {});

    /// Whether any job has yet to report, of whichever catalogue.
    bool busy() const { return !running_.empty(); }

private:
    struct Request {
        std::string id;
        std::uint64_t generation;
        Position card;
    };

    /// Forgets the job, and tells whether its catalogue is still on show.
    bool finish(const Request& request);
    void merge(const Request& request, const metadata::ItemLookup& lookup);
    void mark_failed(const Request& request, const std::function<void()>& failed);

    const CatalogContext& context_;
    CardUpdater& cards_;
    std::set<std::string> running_;
};

} // namespace vesko
