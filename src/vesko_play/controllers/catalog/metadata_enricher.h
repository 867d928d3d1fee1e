#pragma once

/// Looks a title up in the public sources, and merges the answer into its card.

#include "vesko_play/controllers/catalog/card_requests.h"
#include "vesko_play/controllers/catalog/card_updater.h"
#include "vesko_play/controllers/catalog/catalog_context.h"

#include <functional>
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

    bool busy() const { return requests_.busy(); }

private:
    void merge(const CardRequest& request, const metadata::ItemLookup& lookup);
    void mark_failed(const CardRequest& request, const std::function<void()>& failed);

    const CatalogContext& context_;
    CardUpdater& cards_;
    CardRequests requests_{context_.state};
};

} // namespace vesko
