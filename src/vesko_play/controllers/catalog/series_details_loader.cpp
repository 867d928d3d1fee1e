/*
 * Opens a series by its provider identifier and completes its card with the details that the
 * provider returns. The focus is reset first, and a request starts only if the card lacks its
 * details. The answer is merged into the stored card whichever series is open by then, while the
 * loading and error state changes only if that series is still the focused one.
 */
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
    // A blank identifier leaves the series that is open as it is.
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

// Reads the record in the current catalogue, so merged details must be stored before this is
// called.
void SeriesDetailsLoader::close_if_adult()
{
    if (focused_.card && focused_.card->record(context_.state.catalog())->is_adult) {
        reset();
        context_.announce(Change::OpenSeries);
    }
}

void SeriesDetailsLoader::fetch(Position series)
{
    // The key joins the generation and the identifier, as in 3:512, so the same identifier in
    // another catalogue gives another key.
    const auto request =
        requests_.begin(fmt::format("{}:{}", context_.state.generation(), focused_.provider_id), series);
    if (!request) {
        return;
    }
    // The job takes its own copy of the identifier, because focused_ may name another series
    // before the answer comes.
    context_.jobs.start(
        request->id,
        [provider = context_.dependencies.catalog_service.detached(), id = focused_.provider_id] {
            return provider->load_xtream_series_details(id);
        },
        [this, request](const SeriesDetails& details) { merge(*request, details); },
        [this, request](const std::exception_ptr& error) { report_failure(*request, error); });
}

bool SeriesDetailsLoader::is_focused(Position series) const
{
    return focused_.card && focused_.card->position() == series;
}

void SeriesDetailsLoader::merge(const CardRequest& request, const SeriesDetails& details)
{
    if (!requests_.finish(request)) {
        return;
    }
    // Merges into the card as it is now, not as it was when the request began.
    cards_.store_series(request.card, merge_series_details(context_.state.item(request.card), details));
    if (!grid_.adult_unlocked()) {
        close_if_adult(); // found adult by its details
    }

    const bool is_featured = featured_.position(ItemKind::Series) == request.card;
    // Asked after the adult check, which may have closed the series. It then counts as not open,
    // and the change that close_if_adult announced is not announced twice.
    const bool is_open = is_focused(request.card);
    const bool is_in_grid = holds(grid_.cards(), request.card);
    if (is_open) {
        focused_.loading = false;
        focused_.error.clear();
    }
    context_.announce_if(is_featured, Change::Featured);
    context_.announce_if(is_open, Change::OpenSeries);
    context_.announce_if(is_in_grid, Change::Pages);
    // Called for each merged series, open or not, once its episodes are stored.
    episodes_listed_(request.card);
}

void SeriesDetailsLoader::report_failure(const CardRequest& request, const std::exception_ptr& error)
{
    // The request is finished before the focus is checked, so it ends even when another series is
    // open. A failure for a series that is no longer open is not shown.
    if (!requests_.finish(request) || !is_focused(request.card)) {
        return;
    }
    focused_.loading = false;
    // Only a connection error shows its own message; another kind gets the general text.
    focused_.error = message_of<CatalogConnectionError>(error).value_or(
        "Não foi possível carregar os episódios desta série.");
    context_.announce(Change::OpenSeries);
}

SeriesItem merge_series_details(const SeriesItem& series, const SeriesDetails& details)
{
    SeriesItem merged = merge_non_empty(series, details);
    // From here the fields are taken from the details even when empty, so an empty episode list
    // replaces the former one.
    merged.episode_items = details.episode_items;
    merged.season_numbers = details.season_numbers;
    merged.seasons = details.seasons;
    merged.episodes = details.episodes;
    merged.badge = details.badge;
    merged.meta = details.meta;
    // The placeholder for "no status" would drop the series from the filter of its real one.
    if (details.status == DEFAULT_SERIES_STATUS && !series.status.empty()) {
        // Undoes the placeholder only where the card had a status; a card without one keeps what
        // the merge gave.
        merged.status = series.status;
    }
    return merged;
}

} // namespace vesko
