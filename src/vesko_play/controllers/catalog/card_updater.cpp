/*
 * Stores a new record at a position and works out which views have to be told. The path runs
 * through store, which remembers the former record, replaces it, compares the two and collects a
 * list of changes; the public methods announce that list only when all the derived data is in
 * step. A title that has just turned out to be adult is also taken out of the rows, grids and
 * search results. Series with freshly fetched episodes take a shorter path that announces nothing
 * unless the adult flag was newly set.
 */
#include "vesko_play/controllers/catalog/card_updater.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/catalog/adult_content.h"
#include "vesko_play/services/catalog/catalog_decoration.h"
#include "vesko_play/services/catalog/episode_list.h"

#include <algorithm>
#include <utility>

namespace vesko {

void CardUpdater::replace(Position position, CatalogItem item)
{
    // store has finished before the first announcement goes out, so a listener that reads back
    // sees the new state throughout.
    std::ranges::for_each(store(position, std::move(item)), context_.notifier.changed);
}

void CardUpdater::replace_enriched(Position position, CatalogItem item)
{
    const std::vector<Change> changes = store(position, std::move(item));
    // Read from the stored record, since `item` has been moved away.
    const QString content_id = to_qstring(identity_of(state_.item(position)));
    // Drawn before the announcements, because these run the interface, which may call into the
    // catalogue again.
    const QVariantMap card = context_.presenter.draw(position);
    std::ranges::for_each(changes, context_.notifier.changed);
    context_.notifier.card_enriched(content_id, to_qstring(content_type_of(position.kind)), card);
}

void CardUpdater::store_series(Position position, SeriesItem series)
{
    // Must be read before the replacement. Only a step from false to true hides the series and
    // announces views; one that was adult already changes no view here.
    const bool was_adult = state_.is_adult(position);
    normalize_series_episodes(series);
    series.is_adult = is_adult_item(series);
    state_.replace(position, std::move(series));
    grids_.series.invalidate_order();
    if (state_.is_adult(position) && !was_adult) {
        std::vector<Change> changes;
        // As for a film: the kept results and the category counts still hold it.
        search_.forget_recent_results();
        if (indexes_.card_reclassified(position.kind)) {
            changes.push_back(Change::Categories);
        }
        hide_found_adult(position, changes);
        std::ranges::for_each(changes, context_.notifier.changed);
    }
}

// Returns the views to announce and leaves announcing to the caller. The provider category comes
// from the former record, then from its genre, then falls back to "Geral".
std::vector<Change> CardUpdater::store(Position position, CatalogItem item)
{
    // The shared pointer keeps the old record alive past the replacement, and the facts are copied
    // for the same reason: both are compared below.
    const ItemPtr former = state_.catalog().list(position.kind).share(position.index);
    const ItemFacts former_facts = state_.catalog().facts(position);

    // A title stays in the provider's category, whatever genre its details name.
    item.provider_category = former->provider_category.or_else(former->genre.or_else("Geral"));
    // Comes before the replacement, so that the comparison below sees the newly derived genres and
    // adult flag.
    decorate_item(item, position.kind);
    state_.replace(position, std::move(item));

    const CatalogItem& current = state_.item(position);
    const ItemFacts& facts = state_.catalog().facts(position);
    const bool reclassified = facts.adult != former_facts.adult
                              || !std::ranges::equal(current.content_genres, former->content_genres);
    // Besides the status, filters and orderings read only facts, so a mere change of flags keeps every view.
    if (reclassified || facts != former_facts || current.status != former->status) {
        grids_.of(position.kind).invalidate_order();
    }
    if (facts.adult != former_facts.adult) {
        // Applies in both directions, whether the title became adult or ceased to be.
        search_.forget_recent_results();
    }

    std::vector<Change> changes;
    const auto add_if = [&](bool affected, Change change) {
        if (affected) {
            changes.push_back(change);
        }
    };
    if (facts.adult && !former_facts.adult) {
        // Done before the tests below, so that they look at the views as they stand once the title
        // has left.
        hide_found_adult(position, changes);
    }
    // The indexes are asked only after a real reclassification, as && stops at the first false.
    add_if(reclassified && indexes_.card_reclassified(position.kind), Change::Categories);
    add_if(rows_.recent.contains(position), Change::RecentlyAdded);
    add_if(rows_.featured.position(position.kind) == position, Change::Featured);
    add_if(holds(grids_.of(position.kind).cards(), position), Change::Pages);
    add_if(holds(search_.cards(), position), Change::Search);
    return changes;
}

void CardUpdater::hide_found_adult(Position title, std::vector<Change>& changes)
{
    hide_from_personal_rows(title, changes);
    if (rows_.hide(title, state_.catalog(), grids_.of(title.kind).cards(), changes)) {
        // Called at once, before the collected changes are announced.
        featured_stepped_on_(title.kind);
    }
    if (grids_.of(title.kind).hide_found_adult(title)) {
        changes.push_back(Change::Pages);
    }
    if (search_.hide_found_adult(title)) {
        changes.push_back(Change::Search);
    }
}

void CardUpdater::hide_from_personal_rows(Position title, std::vector<Change>& changes)
{
    // All three calls have to run, since each updates its own row. Joined in one condition, ||
    // would skip the later ones after the first true.
    const bool watching = personal_.continue_watching.rebuild();
    const bool favorites = personal_.favorites.show(personal_.favorites.entries()).any;
    const bool recommended = personal_.drop_recommendation(title);
    if (watching) {
        changes.push_back(Change::ContinueWatching);
    }
    if (favorites) {
        changes.push_back(Change::Favorites);
    }
    // Ranked in the background, they announce themselves once more when they come.
    if ((watching || favorites || recommended) && (personal_.rebuild_recommendations() || recommended)) {
        // The rebuild stands left of the ||, so it is started even when a dropped recommendation
        // alone would justify the announcement.
        changes.push_back(Change::Recommendations);
    }
}

} // namespace vesko
