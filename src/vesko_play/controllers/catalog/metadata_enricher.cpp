/*
 * Has the metadata service look a card's title up on a worker, and writes the outcome into the
 * card. The card is marked as loading once the job is started, and `merge` or `mark_failed`
 * follows when it ends. Both must first get the request accepted by `requests_.finish`; where that
 * refuses, the cards are left alone.
 */
#include "vesko_play/controllers/catalog/metadata_enricher.h"

#include "vesko_play/services/metadata/metadata_service.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

namespace vesko {

void MetadataEnricher::enrich(std::string_view content_id, std::string_view title,
                              std::string_view display_type)
{
    // Any word other than the one for series is taken to mean a film.
    const ItemKind kind = display_type == "Série" ? ItemKind::Series : ItemKind::Movie;
    if (const auto card = context_.state.find(kind, text::trim(content_id)); card && !text::is_blank(title)) {
        enrich(*card);
    }
}

void MetadataEnricher::enrich(Position card, std::function<void()> failed)
{
    metadata::MetadataService* const service = context_.dependencies.metadata_service;
    const CatalogState& state = context_.state;
    CatalogItem item = state.item(card);
    if (service == nullptr || item.metadata_checked) {
        return;
    }
    // The generation is part of the identifier, so that the same title in two catalogues makes two
    // distinct requests.
    const auto request = requests_.begin(
        fmt::format("metadata:{}:{}:{}", state.generation(), content_type_of(card.kind), identity_of(item)),
        card);
    if (!request) {
        return;
    }
    const auto type =
        card.kind == ItemKind::Series ? metadata::ContentType::Series : metadata::ContentType::Movie;
    context_.jobs.start(
        request->id, [service, item, type] { return service->look_up_item(item, type); },
        [this, request](const metadata::ItemLookup& lookup) { merge(*request, lookup); },
        [this, request, failed = std::move(failed)](const std::exception_ptr&) {
            mark_failed(*request, failed);
        });

    // The job holds its own copy of the item by now, so these flags reach only the card.
    item.metadata_loading = true;
    item.metadata_error = false;
    cards_.replace(card, std::move(item));
}

void MetadataEnricher::merge(const CardRequest& request, const metadata::ItemLookup& lookup)
{
    if (!requests_.finish(request)) {
        return;
    }
    // The card as it is now: the provider's details may have filled its gaps while the sources were asked.
    CatalogItem item = context_.state.item(request.card);
    metadata::apply_lookup(item, lookup, context_.dependencies.clock);
    cards_.replace_enriched(request.card, std::move(item));
}

void MetadataEnricher::mark_failed(const CardRequest& request, const std::function<void()>& failed)
{
    if (!requests_.finish(request)) {
        return;
    }
    // The callback runs before the card is read, so that a change it makes there is carried into
    // the replacement below.
    if (failed) {
        failed();
    }
    CatalogItem item = context_.state.item(request.card);
    item.metadata_loading = false;
    // `metadata_checked` is not set here, so a later call to `enrich` may ask again.
    item.metadata_error = true;
    cards_.replace_enriched(request.card, std::move(item));
}

} // namespace vesko
