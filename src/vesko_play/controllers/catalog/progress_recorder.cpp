#include "vesko_play/controllers/catalog/progress_recorder.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/library/renamed_entries.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/support/clock.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace vesko {
namespace {

constexpr Logger LOG("vesko_play.controllers.catalog_controller");

constexpr const char* SAVE_FAILED = "Não foi possível salvar o progresso. Onde você parou não será lembrado "
                                    "depois que o programa for fechado.";
constexpr const char* REMOVAL_FAILED = "Não foi possível remover o título do histórico. Tente novamente.";

std::int64_t safe_non_negative_int(const Json& value)
{
    return std::max<std::int64_t>(0, truncate_to_integer(to_double(value).value_or(0.0)).value_or(0));
}

bool reached_end(const ProgressReport& report)
{
    return report.duration_ms > 0
           && static_cast<double>(report.position_ms) / static_cast<double>(report.duration_ms)
                  >= COMPLETION_THRESHOLD;
}

} // namespace

ProgressReport read_progress_report(const QVariantMap& snapshot)
{
    const auto value = [&](const char* key) { return from_variant(snapshot.value(key)); };
    return {.key = std::string(text::trim(text_or(value("progressKey")))),
            .position_ms = safe_non_negative_int(value("positionMs")),
            .duration_ms = safe_non_negative_int(value("durationMs")),
            .completed = !is_empty(value("completed")),
            .restart = value("restart") == Json(true)};
}

ProgressRecorder::ProgressRecorder(const CatalogContext& context, WatchHistory& history, PersonalRows& rows,
                                   LocalActivity& activity, const SearchResults& search,
                                   const FocusedSeries& focused_series)
    : context_(context),
      history_(history),
      rows_(rows),
      activity_(activity),
      search_(search),
      focused_series_(focused_series),
      writes_(context.owner)
{}

void ProgressRecorder::set_playback_active(bool active)
{
    if (!active) {
        playing_source_.clear();
    } else if (playing_source_.empty()) {
        playing_source_ = context_.state.fingerprint();
    }
    playback_active_ = active;
    if (!active && held_) {
        announce(*std::exchange(held_, std::nullopt));
    }
}

void ProgressRecorder::close_list()
{
    playback_active_ = false;
    held_.reset();
}

void ProgressRecorder::save(const ProgressReport& reported)
{
    ++activity_.revision;
    const std::string& open_source = context_.state.fingerprint();
    const std::string source = playing_source_.empty() ? open_source : playing_source_;
    if (source.empty() || reported.key.empty()) {
        return;
    }
    ProgressReport report = reported;
    if (source == open_source) {
        report.key = present_key(report.key);
    }
    removed_.erase({source, report.key});
    const bool restart = report.restart || unstored_restarts_.contains({source, report.key});
    if (source != open_source) {
        // The list has closed under the player. Its history is no longer in memory, and the store keeps a
        // watched title watched by itself.
        store(source, report, report.completed || reached_end(report), restart);
        return;
    }
    const bool completed =
        report.completed || reached_end(report) || (history_.record(report.key).completed && !restart);
    history_.edit(report.key, ProgressRecord{.position_ms = report.position_ms,
                                             .duration_ms = report.duration_ms,
                                             .completed = completed,
                                             .updated_at = context_.dependencies.clock.unix_nanoseconds()});
    store(source, report, completed, restart);

    Affected affected = held_.value_or(Affected());
    affected.continue_watching |= rows_.continue_watching.update(report.key);
    affected.search |= is_in_search(report.key);
    if (playback_active_) {
        held_ = affected;
    } else {
        announce(affected);
    }
}

void ProgressRecorder::remove(std::string_view key)
{
    ++activity_.revision;
    const std::string present = present_key(text::trim(key));
    key = present;
    const std::string& fingerprint = context_.state.fingerprint();
    if (fingerprint.empty() || key.empty()) {
        return;
    }
    std::optional<ProgressRecord> former;
    if (const auto found = history_.records().find(key); found != history_.records().end()) {
        former = found->second;
    }
    history_.edit(key, std::nullopt);
    removed_.emplace(fingerprint, key);
    write(
        "progress-remove",
        [store = &context_.dependencies.progress_store, fingerprint, key = std::string(key)] {
            store->remove(fingerprint, key);
        },
        [this, fingerprint, key = std::string(key), former, removed_at = history_.revision()](bool stored) {
            if (stored) {
                return;
            }
            // Unless the title has been played since, it is shown as the store still has it.
            if (former && context_.state.fingerprint() == fingerprint
                && !history_.changed_since(removed_at, key)) {
                history_.edit(key, former);
                show_removal(key);
            }
            context_.tell(REMOVAL_FAILED);
        });
    show_removal(key);
}

void ProgressRecorder::store(const std::string& source, const ProgressReport& report, bool completed,
                             bool restart)
{
    if (restart) {
        unstored_restarts_.emplace(source, report.key);
    }
    write(
        "progress",
        [store = &context_.dependencies.progress_store, source, report, completed, restart] {
            store->save(source, report.key, report.position_ms, report.duration_ms, completed, restart);
        },
        [this, source, key = report.key, restart](bool stored) {
            if (!stored) {
                tell_unsaved();
            } else if (restart) {
                unstored_restarts_.erase({source, key});
            }
        });
}

/// Always announced, also while a video is open.
void ProgressRecorder::show_removal(std::string_view key)
{
    const bool row_changed = rows_.continue_watching.update(key);
    const bool recommendations_ranked = rows_.rebuild_recommendations();
    context_.announce_if(row_changed, Change::ContinueWatching);
    context_.announce_if(recommendations_ranked, Change::Recommendations);
    context_.announce(Change::Pages);
    context_.announce(Change::Search);
    context_.announce_if(focused_series_.card.has_value(), Change::OpenSeries);
}

void ProgressRecorder::follow_renamed_episodes(Position series)
{
    const std::string& fingerprint = context_.state.fingerprint();
    RenamedEntries renamed{.progress = renamed_episodes(context_.state.item(series), history_.records())};
    if (fingerprint.empty() || renamed.empty()) {
        return;
    }
    remember_moves(renamed.progress);
    history_.move(renamed.progress);
    // A move that fails leaves the store as it was, to be moved again when the series is next opened.
    write(
        "progress-move",
        // The stores themselves: the session's copy of the dependencies goes with it, while the job may still
        // run.
        [progress = &context_.dependencies.progress_store, favorites = &context_.dependencies.favorite_store,
         fingerprint, renamed = std::move(renamed)] {
            if (const MovedEntries moved = move_renamed_entries(fingerprint, renamed, *progress, *favorites);
                moved.failure) {
                std::rethrow_exception(moved.failure);
            }
        },
        [](bool) {});
    // The series keeps its place in the row.
    announce({.continue_watching = rows_.continue_watching.rebuild()});
}

void ProgressRecorder::follow_renamed_titles(const RenamedEntries& found,
                                             std::shared_ptr<const ListIdentities> former, bool move_stores)
{
    former_keys_.clear();
    remember_moves(found.progress);
    history_.move(found.progress);
    former_list_ = former;
    const std::string& fingerprint = context_.state.fingerprint();
    if (fingerprint.empty()) {
        return;
    }
    // The list was read before a removal here was stored: what it found under the removed key is gone.
    for (const auto& [former_key, present] : found.progress) {
        if (removed_.contains({fingerprint, former_key})) {
            history_.edit(present, std::nullopt);
        }
    }
    if (!move_stores) {
        return;
    }
    // Read by the job's end, once the job has written it.
    auto moved = std::make_shared<MovedEntries>();
    write(
        "titles-move",
        [moved, fingerprint, former = std::move(former), progress = &context_.dependencies.progress_store,
         favorites = &context_.dependencies.favorite_store,
         source = std::make_shared<const OpenSource>(
             OpenSource{context_.state.catalog(), context_.state.identities(), fingerprint})]() mutable {
            *moved = vesko::follow_renamed_titles(fingerprint, source->catalog, source->identities, *progress,
                                                  *favorites, former.get());
            source.reset(); // here, should it be the catalogue's last holder
        },
        [this, moved, generation = context_.state.generation()](bool) {
            if (moved->failure) {
                LOG.write(LogLevel::Warning,
                          "O histórico e os favoritos de títulos renomeados não puderam ser movidos.",
                          moved->failure);
            }
            if (generation == context_.state.generation()) {
                show_moves(moved->written);
            }
        });
}

void ProgressRecorder::show_moves(const RenamedEntries& written)
{
    if (written.empty()) {
        return;
    }
    remember_moves(written.progress);
    history_.move(written.progress);
    // What the stores held when they were moved, saves queued before the list included, shows nowhere either.
    const WatchHistory::Revision before_withholding = history_.revision();
    history_.withhold(written.withheld_progress);
    rows_.favorites.withhold(written.withheld_favorites);
    const bool progress_withheld = history_.revision() != before_withholding;
    const FavoritesRow::Difference favorites =
        written.favorites.empty() && written.withheld_favorites.empty()
            ? FavoritesRow::Difference{}
            : rows_.favorites.show(
                context_.dependencies.favorite_store.load_source(context_.state.fingerprint()));
    const bool watching = rows_.continue_watching.rebuild();
    const bool recommendations_ranked = (watching || favorites.titles) && rows_.rebuild_recommendations();
    context_.announce_if(favorites.any, Change::Favorites);
    context_.announce_if(watching, Change::ContinueWatching);
    context_.announce_if(recommendations_ranked, Change::Recommendations);
    if (!written.progress.empty() || progress_withheld) {
        context_.announce(Change::Pages);
        context_.announce(Change::Search);
        context_.announce_if(focused_series_.card.has_value(), Change::OpenSeries);
    }
}

void ProgressRecorder::remember_moves(const std::map<std::string, std::string>& moves)
{
    for (const auto& [former, present] : moves) {
        former_keys_.insert_or_assign(former, present);
    }
}

/// A player keeps the keys of the list that was open when it opened, and the moves of the stores know only
/// the keys that they held: a key of a title first saved now is looked for in the list as the moves do.
std::string ProgressRecorder::present_key(std::string_view key)
{
    auto moved = former_keys_.find(key);
    if (moved == former_keys_.end()) {
        // With no list before the open one in this run, every player took its keys from the open one, and
        // a lookup would index the whole catalogue on this thread for nothing.
        std::string present = former_list_ == nullptr
                                  ? std::string(key)
                                  : present_progress_key(context_.state.catalog(),
                                                         context_.state.identities(), former_list_.get(), key)
                                        .value_or(std::string(key));
        moved = former_keys_.emplace(std::string(key), std::move(present)).first;
    }
    // An episode's own part moves only once its series' episodes have come.
    const auto then = former_keys_.find(moved->second);
    return then != former_keys_.end() ? then->second : moved->second;
}

/// Once: saves come every few seconds while a video plays, and each would fail alike.
void ProgressRecorder::tell_unsaved()
{
    if (!std::exchange(unsaved_told_, true)) {
        context_.tell(SAVE_FAILED);
    }
}

void ProgressRecorder::write_after_queued(std::string_view task, std::function<void()> operation,
                                          std::function<void()> ended)
{
    write(task, std::move(operation), [ended = std::move(ended)](bool) { ended(); });
}

/// A failed write must not interrupt playback: it is logged by the worker, and `ended` tells the user.
void ProgressRecorder::write(std::string_view task, std::function<void()> operation,
                             std::function<void(bool)> ended)
{
    const auto finished = [this, ended = std::move(ended)](bool stored) {
        --activity_.queued_writes;
        ended(stored);
        activity_.stored();
    };
    ++activity_.queued_writes;
    writes_.start(
        fmt::format("{}:{}:{}", task, context_.state.generation(), ++serial_), std::move(operation),
        [finished] { finished(true); }, [finished](const std::exception_ptr&) { finished(false); });
}

bool ProgressRecorder::is_in_search(std::string_view key) const
{
    const auto movie = movie_of_progress_key(key);
    return movie && std::ranges::any_of(search_.cards(), [&](const ShownCard& card) {
               return card.kind() == ItemKind::Movie
                      && identity_of(*card.record(context_.state.catalog())) == *movie;
           });
}

void ProgressRecorder::announce(Affected affected)
{
    if (affected.continue_watching) {
        const bool recommendations_ranked = rows_.rebuild_recommendations();
        context_.announce(Change::ContinueWatching);
        context_.announce_if(recommendations_ranked, Change::Recommendations);
    }
    context_.announce(Change::Pages);
    context_.announce_if(focused_series_.card.has_value(), Change::OpenSeries);
    context_.announce_if(affected.search, Change::Search);
}

} // namespace vesko
