#include "vesko_play/controllers/catalog/sync_scheduler.h"

#include "vesko_play/services/library/library_lock.h"
#include "vesko_play/services/providers/catalog_service.h"
#include "vesko_play/support/app_logging.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <tuple>
#include <utility>

namespace vesko {
namespace {

/// The job's work. Only a sync database that cannot be opened is worth a line in the log; being offline is
/// not.
std::optional<LibrarySyncResult> run_sync(const CatalogDependencies& dependencies, const SyncContext& profile,
                                          std::int64_t removals,
                                          const std::shared_ptr<CatalogService>& provider,
                                          const Catalog& catalog, std::uint64_t moves_seen,
                                          const std::shared_ptr<SyncIndex>& index, WithheldEntries withheld)
{
    ProfileSync protocol(SyncDatabase(dependencies.sync_database), profile.slot, profile.request, removals);
    LibrarySync sync(protocol, dependencies.favorite_store, dependencies.progress_store,
                     [&](const std::string& id) { return provider->load_xtream_series_details(id); });
    try {
        return sync.run(profile.name, profile.origin, catalog, *index, moves_seen, std::move(withheld));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// Times are left out: the echo of each save brings the server's, and no card shows one.
bool shows_the_same(const ProgressRecords& left, const ProgressRecords& right)
{
    const auto shown = [](const ProgressRecords::value_type& entry) {
        const auto& [key, record] = entry;
        return std::tie(key, record.position_ms, record.duration_ms, record.completed);
    };
    return std::ranges::equal(left, right, {}, shown, shown);
}

} // namespace

SyncScheduler::SyncScheduler(const CatalogContext& context, WatchHistory& history, PersonalRows& rows,
                             CardUpdater& cards, LocalActivity& activity, ProgressRecorder& progress)
    : context_(context),
      history_(history),
      rows_(rows),
      cards_(cards),
      activity_(activity),
      progress_(progress)
{
    activity.stored = [this] { sync_library(); };
    timer_.setInterval(context.dependencies.sync_interval);
    timer_.callOnTimeout([this] { run_guarded([this] { sync_library(); }); });
}

void SyncScheduler::start(SyncContext profile)
{
    profile_ = std::make_shared<const SyncContext>(std::move(profile));
    timer_.start();
    sync_soon();
}

void SyncScheduler::stop()
{
    profile_.reset();
    timer_.stop();
    if (index_) {
        context_.jobs.dispose(std::move(index_));
    }
}

void SyncScheduler::show_held_outcome()
{
    std::optional<Outcome> held = std::exchange(held_, std::nullopt);
    if (held && is_current(held->job) && held->job.revision == activity_.revision) {
        show(std::move(held->result));
    }
}

void SyncScheduler::sync_library()
{
    // Until the login has configured the sync of a new catalogue, `profile_` is still that of the former one.
    const std::string& fingerprint = context_.state.fingerprint();
    if (!profile_ || fingerprint.empty() || fingerprint != profile_->origin.fingerprint) {
        return;
    }
    // A job that missed a queued write would take the edit back; the last such write asks again.
    if (running_ || activity_.queued_writes > 0) {
        return;
    }
    // Decided here, and not when the job runs: a job that waited while the profile was removed would create
    // it anew on the server, with its whole library.
    std::int64_t removals = 0;
    try {
        removals = SyncDatabase(context_.dependencies.sync_database)
                       .removals(profile_->slot.account, profile_->slot.local);
    } catch (const sqlite::DatabaseError&) {
        return; // the next tick tries again
    }
    running_ = true;
    // Moves of the stores start from the GUI thread and are queued writes, so none is under way here.
    const Job job{profile_, context_.state.generation(), activity_.revision, LibraryMove::count()};
    context_.jobs.start(
        "library-sync",
        std::bind_front(run_sync, context_.dependencies, *profile_, removals,
                        context_.dependencies.catalog_service.detached(), context_.state.catalog(), job.moves,
                        current_index(), withheld_entries()),
        [this, job](std::optional<LibrarySyncResult> result) { finish(job, std::move(result)); },
        [this, job](const std::exception_ptr&) { finish(job, std::nullopt); });
}

WithheldEntries SyncScheduler::withheld_entries() const
{
    WithheldEntries withheld{.progress = history_.withheld()};
    for (const FavoriteRename& favorite : rows_.favorites.withheld()) {
        withheld.favorites.emplace(favorite.type, favorite.id);
    }
    return withheld;
}

void SyncScheduler::sync_soon()
{
    QTimer::singleShot(0, &timer_, [this] { run_guarded([this] { sync_library(); }); });
}

std::shared_ptr<SyncIndex> SyncScheduler::current_index()
{
    if (!index_ || index_generation_ != context_.state.generation()) {
        context_.jobs.dispose(
            std::exchange(index_, std::make_shared<SyncIndex>(context_.state.identities())));
        index_generation_ = context_.state.generation();
    }
    return index_;
}

void SyncScheduler::finish(const Job& job, std::optional<LibrarySyncResult> result)
{
    running_ = false;
    if (!is_current(job)) {
        sync_soon();
    } else if (job.revision != activity_.revision) {
        // An edit stored while the job ran asked for a sync in vain. Failed or not, the job may have read
        // the stores before it: a new one queues it now, while the list still shows it on its title.
        sync_library();
    } else if (!result) {
        if (job.moves != LibraryMove::count()) {
            sync_soon(); // it stopped for the move, which a new job knows
        }
    } else if (progress_.playback_active()) {
        held_ = Outcome{job, std::move(*result)};
    } else {
        show(std::move(*result));
    }
}

bool SyncScheduler::is_current(const Job& job) const
{
    return job.profile == profile_ && job.generation == context_.state.generation();
}

void SyncScheduler::show(LibrarySyncResult result)
{
    const bool series_changed = adopt_episodes(result.series);
    const bool watching_changed = adopt_progress(result.library.progress) || series_changed;
    const FavoritesRow::Difference favorites =
        result.library.favorites == rows_.favorites.entries()
            ? FavoritesRow::Difference{}
            : rows_.favorites.show(std::move(result.library.favorites));
    const bool taste_changed = watching_changed || favorites.titles;
    const bool recommendations_ranked = taste_changed && rows_.rebuild_recommendations();

    context_.announce_if(favorites.any, Change::Favorites);
    for (const Change change : {Change::ContinueWatching, Change::Pages, Change::OpenSeries}) {
        context_.announce_if(watching_changed, change);
    }
    context_.announce_if(recommendations_ranked, Change::Recommendations);
    // What the account brought shows now on the titles its keys name: that is what it was saved for.
    progress_.record_evidence_of_unrecorded(rows_.favorites.entries());
}

bool SyncScheduler::adopt_episodes(const LoadedEpisodes& loaded)
{
    bool changed = false;
    for (const auto& [index, episodes] : loaded) {
        const Position position{ItemKind::Series, index};
        if (SeriesItem series = context_.state.item(position);
            !std::ranges::equal(series.episode_items, episodes)) {
            series.episode_items = episodes;
            cards_.store_series(position, std::move(series));
            changed = true;
        }
    }
    return changed;
}

bool SyncScheduler::adopt_progress(const ProgressRecords& records)
{
    if (records == history_.records()) {
        return false;
    }
    const bool cards_changed = !shows_the_same(records, history_.records());
    history_.replace(records);
    const bool rows_changed = rows_.continue_watching.rebuild();
    return cards_changed || rows_changed;
}

} // namespace vesko
