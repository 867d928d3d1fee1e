#include "vesko_play/controllers/catalog/series_details_loader.h"

#include "vesko_play/services/errors.h"
#include "vesko_play/services/providers/catalog_service.h"
#include "vesko_play/services/providers/common_fields.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <utility>

namespace vesko {

void SeriesDetailsLoader::open(std::string_view provider_id)
{
    provider_id = text::trim(provider_id);
    if (provider_id.empty()) {
        return;
    }
    const auto series = context_.state.find_series_by_provider_id(provider_id);
    focused_ = {};
    focused_.provider_id = provider_id;
    if (!series) {
        focused_.error = "A série não pertence ao catálogo atual.";
    } else {
        focused_.card.emplace(*series);
        focused_.loading = !context_.state.item(*series).details_loaded;
        if (focused_.loading) {
            fetch(*series);
        }
    }
    context_.announce(Change::OpenSeries);
}

void SeriesDetailsLoader::close_if_adult()
{
    if (focused_.card && focused_.card->record(context_.state.catalog())->is_adult) {
        reset();
        context_.announce(Change::OpenSeries);
    }
}

void SeriesDetailsLoader::fetch(Position series)
{
    const std::uint64_t generation = context_.state.generation();
    const Request request{fmt::format("{}:{}", generation, focused_.provider_id), generation,
                          focused_.provider_id, series};
    if (!running_.insert(request.id).second) {
        return;
    }
    context_.jobs.start(
        request.id,
        [provider = context_.dependencies.catalog_service.detached(), id = request.provider_id] {
            return provider->load_xtream_series_details(id);
        },
        [this, request](const SeriesDetails& details) { merge(request, details); },
        [this, request](const std::exception_ptr& error) { report_failure(request, error); });
}

bool SeriesDetailsLoader::finish(const Request& request)
{
    running_.erase(request.id);
    return request.generation == context_.state.generation();
}

void SeriesDetailsLoader::merge(const Request& request, const SeriesDetails& details)
{
    if (!finish(request)) {
        return;
    }
    cards_.store_series(request.series, merge_series_details(context_.state.item(request.series), details));

    const bool is_featured = featured_.position(ItemKind::Series) == request.series;
    const bool is_focused = focused_.provider_id == request.provider_id;
    const bool is_in_grid = holds(grid_.cards(), request.series);
    if (is_focused) {
        focused_.loading = false;
        focused_.error.clear();
    }
    context_.announce_if(is_featured, Change::Featured);
    context_.announce_if(is_focused, Change::OpenSeries);
    context_.announce_if(is_in_grid, Change::Pages);
}

void SeriesDetailsLoader::report_failure(const Request& request, const std::exception_ptr& error)
{
    if (!finish(request) || focused_.provider_id != request.provider_id) {
        return;
    }
    focused_.loading = false;
    focused_.error = message_of<CatalogConnectionError>(error).value_or(
        "Não foi possível carregar os episódios desta série.");
    context_.announce(Change::OpenSeries);
}

SeriesItem merge_series_details(const SeriesItem& series, const SeriesDetails& details)
{
    SeriesItem merged = merge_non_empty(series, details);
    merged.episode_items = details.episode_items;
    merged.season_numbers = details.season_numbers;
    merged.seasons = details.seasons;
    merged.episodes = details.episodes;
    merged.badge = details.badge;
    merged.meta = details.meta;
    // The placeholder for "no status" would drop the series from the filter of its real one.
    if (details.status == DEFAULT_SERIES_STATUS && !series.status.empty()) {
        merged.status = series.status;
    }
    return merged;
}

} // namespace vesko
