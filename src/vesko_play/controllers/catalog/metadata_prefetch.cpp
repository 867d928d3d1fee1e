/*
 * Fills in missing plots and posters from a queue of card positions that a single-shot timer works
 * off. schedule() fills the queue and starts the timer; each timeout takes one card from the
 * front, starts the timer again if more remain, and hands the card to the provider's details
 * loader or to the enricher. A timeout that finds playback or another job under way leaves the
 * queue alone and only starts the timer again.
 */
#include "vesko_play/controllers/catalog/metadata_prefetch.h"

#include "vesko_play/support/app_logging.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace vesko {
namespace {

constexpr std::size_t CARDS_PER_GRID = 8;

bool lacks_plot_or_poster(const CatalogItem& item)
{
    return text::is_blank(item.plot) || text::is_blank(item.logo_url);
}

} // namespace

MetadataPrefetch::MetadataPrefetch(const CatalogContext& context, MetadataEnricher& enricher,
                                   MovieDetailsLoader& movie_details,
                                   const SeriesDetailsLoader& series_details,
                                   const ProgressRecorder& progress)
    : context_(context),
      enricher_(enricher),
      movie_details_(movie_details),
      series_details_(series_details),
      progress_(progress)
{
    // Each timeout handles one card at most, so process_next() must start the timer again itself,
    // or the queue would stand still.
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, context.owner,
                     [this] { run_guarded([this] { process_next(); }); });
}

void MetadataPrefetch::schedule(std::optional<Position> featured_movie, const CatalogGrids& grids)
{
    // Without a metadata service nothing is queued, not even films whose details the provider
    // could give.
    if (context_.dependencies.metadata_service == nullptr) {
        return;
    }
    // Queued first, so it is completed before the grids. A missing poster alone does not queue it
    // here.
    if (featured_movie && lacks_synopsis(context_.state.item(*featured_movie))) {
        enqueue(*featured_movie);
    }
    for (const ItemKind kind : {ItemKind::Movie, ItemKind::Series}) {
        const std::span cards(grids.of(kind).cards());
        // first() must not ask for more than the span holds: a grid of 5 cards gives min(5, 8) =
        // 5.
        for (const ShownCard& card : cards.first(std::min(cards.size(), CARDS_PER_GRID))) {
            if (const auto position = card.position();
                position && lacks_plot_or_poster(context_.state.item(*position))) {
                enqueue(*position);
            }
        }
    }
    if (!queue_.empty()) {
        timer_.start(context_.dependencies.prefetch_delays.first);
    }
}

void MetadataPrefetch::stop()
{
    queue_.clear();
    timer_.stop();
}

void MetadataPrefetch::enqueue(Position card)
{
    const CatalogItem& item = context_.state.item(card);
    // A featured film that also stands at the head of its grid is queued once, by the search of
    // the queue.
    if (!text::is_blank(item.title.or_else(item.name)) && !item.metadata_checked
        && !context_.state.is_adult(card) && std::ranges::find(queue_, card) == queue_.end()) {
        queue_.push_back(card);
    }
}

void MetadataPrefetch::process_next()
{
    const PrefetchDelays& delays = context_.dependencies.prefetch_delays;
    if (must_wait()) {
        timer_.start(delays.while_busy);
        return;
    }
    // The queue cannot be empty here: the timer is started only while it holds a card, and stop()
    // ends both together.
    const Position card = queue_.front();
    queue_.pop_front();
    // Before the job starts, because its signals run the interface, which may put another catalogue in.
    if (!queue_.empty()) {
        timer_.start(delays.between_jobs);
    }

    if (awaits_provider_details(card)) {
        // A copy, so that the text passed to load() stays valid when load() replaces the card.
        const MovieItem movie = context_.state.item(card);
        movie_details_.load(movie.provider_id, identity_of(movie));
    } else {
        enricher_.enrich(card, [this] { stop(); });
    }
}

bool MetadataPrefetch::must_wait() const
{
    return progress_.playback_active() || enricher_.busy() || movie_details_.busy() || series_details_.busy();
}

/// The provider's own description comes first. A playlist has none to give, though its films carry an id.
bool MetadataPrefetch::awaits_provider_details(Position card) const
{
    const CatalogItem& item = context_.state.item(card);
    // A series goes to the enricher, and so does a film whose provider load has failed before.
    return card.kind == ItemKind::Movie && context_.state.has_provider_details() && !item.provider_id.empty()
           && !item.details_loaded && !item.details_load_failed;
}

} // namespace vesko
