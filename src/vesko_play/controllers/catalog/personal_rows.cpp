/*
 * Ranks recommendations from a profile's favourites and the titles it is watching, and keeps the
 * row they make. rank_recommendations_ahead() ranks with a temporary state, and
 * open_recommendations() takes that result if the seeds still match. Otherwise a small catalogue
 * is ranked at once and a large one in a queued job. request_ rises with each ranking, so that the
 * result of an older job is recognised and dropped.
 */
#include "vesko_play/controllers/catalog/personal_rows.h"

#include "vesko_play/services/browsing/recommendations.h"

#include <fmt/format.h>

#include <utility>

namespace vesko {
namespace {

RecommendationSeeds seeds_of(const FavoritesRow& favorites, const ContinueWatching& continue_watching)
{
    // A favourite that the row hides is none the interface knows of: it must not show through.
    return {favorites.visible_entries(), continue_watching.positions()};
}

// Favourites come first, built from their stored entries, and then the watched titles, copied from
// the catalogue. Being copies, the records can go to a background job.
std::vector<CatalogItem> seed_records(const CatalogState& state, const RecommendationSeeds& seeds)
{
    std::vector<CatalogItem> records;
    records.reserve(seeds.favorites.size() + seeds.watching.size());
    for (const Favorite& favorite : seeds.favorites) {
        records.push_back(favorite_record(favorite));
    }
    for (const Position title : seeds.watching) {
        records.push_back(state.item(title));
    }
    return records;
}

} // namespace

RankedRecommendations rank_recommendations_ahead(OpenSource& source, const ProgressRecords& records,
                                                 const Favorites& favorites)
{
    CatalogState state;
    // The source is moved into the temporary state, and what that state held is kept to be
    // exchanged for it at the end. Whatever reads the catalogue must come before that exchange, as
    // `source` is moved from until then.
    OpenSource stand_in = state.open(std::move(source));
    WatchHistory history;
    history.open(records, false);
    const CardPresenter presenter(state, history);
    ContinueWatching continue_watching(state, history, presenter);
    // Both rows must be filled before their seeds are read below.
    continue_watching.rebuild();
    FavoritesRow favorites_row(state);
    static_cast<void>(favorites_row.show(favorites));

    RankedRecommendations ranked{.seeds = seeds_of(favorites_row, continue_watching)};
    ranked.row = personal_recommendations(state.catalog(), seed_records(state, ranked.seeds));
    source = state.open(std::move(stand_in));
    return ranked;
}

bool PersonalRows::rebuild_recommendations()
{
    // Raised on both paths: a ranking done at once must also outdate a job still running, whose
    // late result would otherwise replace it.
    ++request_;
    RecommendationSeeds current = seeds();
    if (context_.state.catalog().total_items() < BACKGROUND_WORK_SIZE) {
        recommendations_ = cards_at(
            personal_recommendations(context_.state.catalog(), seed_records(context_.state, current)));
        return true;
    }
    rank_in_background(std::move(current));
    return false;
}

void PersonalRows::open_recommendations(std::optional<RankedRecommendations> ranked, const Catalog* former)
{
    if (ranked && ranked->seeds == seeds()) {
        // Outdates a ranking still under way, whose positions would belong to the former
        // catalogue.
        ++request_;
        recommendations_ = cards_at(ranked->row);
        return;
    }
    if (rebuild_recommendations()) {
        return;
    }
    // The row holds positions of the former catalogue, which name other titles in this one, or none.
    ShownCards kept;
    if (former != nullptr) {
        // A card left without a position after the carry-over has no title in the new catalogue
        // and is dropped; the others keep their order.
        for (ShownCard& card : recommendations_) {
            card.carry_over(*former, context_.state);
            if (card.position()) {
                kept.push_back(std::move(card));
            }
        }
    }
    recommendations_ = std::move(kept);
}

RecommendationSeeds PersonalRows::seeds() const
{
    return seeds_of(favorites, continue_watching);
}

/// A newer request takes the place of one still queued, and the result of an older one is dropped.
void PersonalRows::rank_in_background(RecommendationSeeds seeds)
{
    const CatalogState& state = context_.state;
    queued_ranking_.withdraw();
    // Copied here, before the job starts, so that the job works on its own records and catalogue
    // while the state goes on changing.
    std::vector<CatalogItem> records = seed_records(state, seeds);
    queued_ranking_ = rankings_.start(
        fmt::format("recommendations:{}:{}", state.generation(), request_),
        [catalog = state.catalog(), records = std::move(records)] {
            return personal_recommendations(catalog, records);
        },
        [this, request = request_, revision = state.revision(),
         seeds = std::move(seeds)](const std::vector<Position>& row) {
            // If request 4 is running when a rebuild raises request_ to 5, the result of 4 ends
            // here and that of 5 is awaited.
            if (request != request_) {
                return;
            }
            // A card replaced meanwhile may have changed what the row holds or how it ranks.
            if (revision != context_.state.revision() || seeds != this->seeds()) {
                // False means that a new job was started, which makes its own announcement when it
                // ends.
                if (rebuild_recommendations()) {
                    context_.announce(Change::Recommendations);
                }
                return;
            }
            recommendations_ = cards_at(row);
            context_.announce(Change::Recommendations);
        });
}

} // namespace vesko
