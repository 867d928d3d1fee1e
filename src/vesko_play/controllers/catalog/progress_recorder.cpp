#include "vesko_play/controllers/catalog/progress_recorder.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/library/entry_evidence.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/library_lock.h"
#include "vesko_play/services/library/renamed_entries.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/services/sync/change_queue.h"
#include "vesko_play/support/clock.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/sqlite.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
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

/// Evidence that cannot be recorded costs the entry its certainty at the next list, where what was recorded
/// before is older than the record, and the entry stays under its key as one whose evidence cannot be read:
/// the save itself stands.
void record_saved_evidence(const EntryEvidenceStore& store, std::string_view source,
                           const std::vector<std::pair<EvidenceKey, TitleEvidence>>& saved,
                           const TitleIndex& index)
{
    EvidenceWrites writes;
    for (const auto& [key, recorded] : saved) {
        TitleEvidence evidence = recorded;
        note_shared(evidence, index);
        writes.record(key, std::move(evidence));
    }
    try {
        store.write(source, writes);
    } catch (const std::exception&) {
        LOG.write(LogLevel::Warning, "O que um título salvo identifica não pôde ser guardado.",
                  std::current_exception());
    }
}

} // namespace

void follow_moves_in_sync(const std::filesystem::path& sync_database, std::string_view fingerprint,
                          const RenamedEntries& moved)
{
    LocalMoves moves{.progress = moved.progress};
    for (const FavoriteRename& rename : moved.favorites) {
        moves.favorites.emplace(EvidenceKey::favorite(rename.type, rename.former_id).key,
                                EvidenceKey::favorite(rename.type, rename.id).key);
    }
    for (const EvidenceKey& key : moved.yielded) {
        (key.store == LibraryStore::Progress ? moves.kept_progress : moves.kept_favorites).insert(key.key);
    }
    std::error_code missing;
    if (moves.empty() || sync_database.empty() || !std::filesystem::exists(sync_database, missing)) {
        return;
    }
    try {
        const std::scoped_lock lock(LIBRARY_LOCK);
        follow_local_moves(SyncDatabase(sync_database), fingerprint, moves);
    } catch (const std::exception&) {
        LOG.write(LogLevel::Warning,
                  "A sincronização não pôde acompanhar títulos renomeados: a próxima pode tomá-los por "
                  "removidos.",
                  std::current_exception());
    }
}

void set_entry_aside_in_sync(const std::filesystem::path& sync_database, std::string_view source_fingerprint,
                             const EvidenceKey& key, const EvidenceKey& aside, const TitleEvidence& evidence,
                             const WatchProgressStore& progress, const FavoriteStore& favorites,
                             const EntryEvidenceStore& evidence_store)
{
    const std::scoped_lock lock(LIBRARY_LOCK);
    follow_moves_in_sync(
        sync_database, source_fingerprint,
        set_entry_aside(source_fingerprint, key, aside, evidence, progress, favorites, evidence_store));
}

namespace {

/// At the first opening after an upgrade, from a snapshot saved before the titles carried `looseIdentity`,
/// the entries of the earlier version show on the titles their keys name, and take their evidence there:
/// each identifier counted a place, which a later list must confirm by name, cover and time added, and a
/// namesake that nothing tells from it noted, which a later list that lists one alone cannot tell either.
/// What has evidence, or cannot be read, is left as it is.
void record_evidence_of_earlier_entries(std::string_view source, const Catalog& catalog,
                                        const IdentityMaps& identities, const WatchProgressStore& progress,
                                        const FavoriteStore& favorites, const EntryEvidenceStore& evidence)
{
    const std::scoped_lock lock(LIBRARY_LOCK);
    const ProgressRecords records = progress.read_source(source);
    const Favorites items = favorites.read_source(source);
    const EntryEvidence held = evidence.load_source(source);
    const TitleIndex index(catalog);
    EvidenceWrites writes;
    const auto take = [&](EvidenceKey key, std::optional<Position> title, const ProgressRecord* record) {
        if (!title || held.contains(key)) {
            return;
        }
        TitleEvidence taken = evidence_of(index, *title);
        taken.place = true;
        if (record != nullptr) {
            stamp(taken, *record);
        }
        writes.record(std::move(key), std::move(taken));
    };
    for (const auto& [key, record] : records) {
        take(EvidenceKey::progress(key), position_of_progress_key(catalog, identities, key), &record);
    }
    for (const Favorite& favorite : items) {
        const std::optional<ItemKind> kind = kind_of_type_word(favorite.type);
        take(EvidenceKey::favorite(favorite.type, favorite.id),
             kind ? identities.find(*kind, favorite.id) : std::nullopt, nullptr);
    }
    evidence.write(source, writes);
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
        unplaced_player_keys_.clear();
    } else if (playing_source_.empty()) {
        playing_source_ = context_.state.fingerprint();
        playing_generation_ = context_.state.generation();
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
    std::optional<std::string> present = report.key;
    if (source == open_source) {
        present = present_key(report.key);
        report.key = present.value_or(report.key);
    }
    removed_.erase({source, report.key});
    const bool restart = report.restart || unstored_restarts_.contains({source, report.key});
    if (source != open_source || !present) {
        // The list has closed under the player, or holds its title no more. The store keeps a watched title
        // watched by itself, and what the key was saved for stays as it was recorded; an episode that the key
        // no longer names is recorded as shown nowhere, lest the save be taken for the one it names now.
        std::optional<TitleEvidence> unplaced;
        UnplacedPlayerKey* player = nullptr;
        if (const auto held = unplaced_player_keys_.find(report.key); held != unplaced_player_keys_.end()) {
            player = &held->second;
            unplaced = player->evidence;
        } else if (source == open_source && former_list_keys_ != nullptr) {
            unplaced = former_list_keys_->evidence_of_unplaced(report.key);
        }
        // Where the key holds another title's entry now (one that the list moved there, or saved there), the
        // save would write over it: it goes under a key of its own, with what it was saved for, the same one
        // for each save of the player while that holds no other title's entry.
        if (unplaced && holds_another_title(report.key, *unplaced)) {
            if (player != nullptr && !player->aside.empty()
                && !holds_another_title(player->aside, *unplaced)) {
                report.key = player->aside;
            } else {
                report.key = aside_key(report.key, *unplaced);
                if (player != nullptr) {
                    player->aside = report.key;
                }
            }
        }
        store(source, report, report.completed || reached_end(report), restart, std::move(unplaced));
        return;
    }
    const bool completed =
        report.completed || reached_end(report) || (history_.record(report.key).completed && !restart);
    std::optional<EntryAside> aside = aside_of(report.key);
    history_.edit(report.key, ProgressRecord{.position_ms = report.position_ms,
                                             .duration_ms = report.duration_ms,
                                             .completed = completed,
                                             .updated_at = context_.dependencies.clock.unix_nanoseconds()});
    // A key of no title of the list, such as one that an entry was set aside under, keeps what its entry was
    // saved for: recorded before the save, it would count as another's.
    std::optional<TitleEvidence> evidence = evidence_of_key(report.key);
    if (const std::optional<TitleEvidence> recorded = recorded_evidence(EvidenceKey::progress(report.key));
        !evidence && recorded && !recorded->unknown
        && !position_of_progress_key(context_.state.catalog(), context_.state.identities(), report.key)) {
        evidence = recorded;
    }
    store(source, report, completed, restart, std::move(evidence), std::move(aside));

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
    const std::string present = present_key(text::trim(key)).value_or(std::string(text::trim(key)));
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

/// The entry that the store holds under `key` and withholds here, one of another title as far as its
/// evidence tells, goes under a key of its own before a save of the title that holds `key` now.
std::optional<EntryAside> ProgressRecorder::aside_of(std::string_view key) const
{
    if (!history_.withheld().contains(key)) {
        return std::nullopt;
    }
    const auto recorded = evidence_.find(EvidenceKey::progress(key));
    EntryAside aside{.evidence =
                         recorded != evidence_.end() ? recorded->second : TitleEvidence{.unknown = true}};
    aside.key = aside_key(key, aside.evidence);
    return aside;
}

/// A key of its own for an entry saved for `evidence` under `key`, which no title of the list and no entry
/// holds.
std::string ProgressRecorder::aside_key(std::string_view key, const TitleEvidence& evidence) const
{
    const auto taken = [&](std::string_view candidate) {
        return history_.records().contains(candidate) || history_.withheld().contains(candidate)
               || position_of_progress_key(context_.state.catalog(), context_.state.identities(), candidate);
    };
    if (const auto movie = movie_of_progress_key(key)) {
        return fmt::format("{}{}", MOVIE_KEY_PREFIX,
                           aside_identifier(ItemKind::Movie, *movie, evidence, [&](std::string_view id) {
                               return taken(fmt::format("{}{}", MOVIE_KEY_PREFIX, id));
                           }));
    }
    // An episode's: within its series, under a part that no episode has.
    std::string aside = fmt::format("{}-aside", key);
    while (taken(aside)) {
        aside += "-aside";
    }
    return aside;
}

/// Whether `key` holds an entry here that was saved for another title than `evidence` tells.
bool ProgressRecorder::holds_another_title(std::string_view key, const TitleEvidence& evidence) const
{
    if (!history_.records().contains(key) && !history_.withheld().contains(key)) {
        return false;
    }
    const auto recorded = evidence_.find(EvidenceKey::progress(key));
    return recorded == evidence_.end() || !of_the_same_title(recorded->second, evidence);
}

void ProgressRecorder::store(const std::string& source, const ProgressReport& report, bool completed,
                             bool restart, std::optional<TitleEvidence> evidence,
                             std::optional<EntryAside> aside)
{
    if (aside) {
        note_set_aside(EvidenceKey::progress(report.key), EvidenceKey::progress(aside->key), aside->evidence);
    }
    if (restart) {
        unstored_restarts_.emplace(source, report.key);
    }
    std::shared_ptr<const TitleIndex> index = evidence ? index_ : nullptr;
    if (index) {
        // Stamped in time by the write, as the record is; here with the record that it was written for, so
        // that one the account brings over it since is told.
        TitleEvidence held = *evidence;
        held.saved_position_ms = report.position_ms;
        held.saved_duration_ms = report.duration_ms;
        evidence_.insert_or_assign(EvidenceKey::progress(report.key), std::move(held));
    }
    write(
        "progress",
        [store = &context_.dependencies.progress_store,
         evidence_store = &context_.dependencies.evidence_store,
         favorites = &context_.dependencies.favorite_store, index = std::move(index), source, report,
         completed, restart, evidence = std::move(evidence), aside = std::move(aside),
         sync_database = context_.dependencies.sync_database]() mutable {
            // Refused where it cannot be set aside: the save would write over another title's record.
            if (aside) {
                set_entry_aside_in_sync(sync_database, source, EvidenceKey::progress(report.key),
                                        EvidenceKey::progress(aside->key), aside->evidence, *store,
                                        *favorites, *evidence_store);
            }
            const std::int64_t saved_at =
                store->save(source, report.key, report.position_ms, report.duration_ms, completed, restart);
            if (evidence && index) {
                // Stamped as the record is: should it fail, what the key was saved for before is known to be
                // older than what it holds.
                stamp(*evidence, {.position_ms = report.position_ms,
                                  .duration_ms = report.duration_ms,
                                  .updated_at = saved_at});
                record_saved_evidence(*evidence_store, source,
                                      {{EvidenceKey::progress(report.key), *evidence}}, *index);
            }
            index.reset(); // here, should it hold the last copy of its list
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
    if (fingerprint.empty() || !index_) {
        return;
    }
    RenamedEntries renamed =
        renamed_episodes(context_.state.catalog(), series, history_.records(), evidence_);
    if (renamed.empty()) {
        // Its episodes are listed now: the row goes on with the last that a record names.
        if (rows_.continue_watching.rebuild()) {
            announce({.continue_watching = true});
        }
        return;
    }
    follow_moves_since_opening(renamed.progress);
    history_.move(renamed.progress);
    history_.withhold(renamed.withheld_progress);
    for (const EvidenceKey& key : renamed.evidence.erased) {
        evidence_.erase(key);
    }
    for (const auto& [key, evidence] : renamed.evidence.recorded) {
        evidence_.insert_or_assign(key, evidence);
    }
    // A move that fails leaves the store as it was, to be moved again when the series is next opened.
    write(
        "progress-move",
        // The stores themselves: the session's copy of the dependencies goes with it, while the job may still
        // run.
        [progress = &context_.dependencies.progress_store, favorites = &context_.dependencies.favorite_store,
         evidence = &context_.dependencies.evidence_store, index = index_, fingerprint,
         renamed = std::move(renamed), sync_database = context_.dependencies.sync_database]() mutable {
            for (auto& [key, recorded] : renamed.evidence.recorded) {
                note_shared(recorded, *index);
            }
            index.reset();
            const std::scoped_lock lock(LIBRARY_LOCK);
            const MovedEntries moved =
                move_renamed_entries(fingerprint, renamed, *progress, *favorites, *evidence);
            follow_moves_in_sync(sync_database, fingerprint, moved.written);
            if (moved.failure) {
                std::rethrow_exception(moved.failure);
            }
        },
        [](bool) {});
    // The series keeps its place in the row.
    announce({.continue_watching = rows_.continue_watching.rebuild()});
}

void ProgressRecorder::follow_renamed_titles(const RenamedEntries& found,
                                             std::shared_ptr<const TitleIndex> index,
                                             std::shared_ptr<const FormerListKeys> former_keys,
                                             EntryEvidence evidence)
{
    // A player may have opened on any list before: the keys it may hold go on to this list's. One opened
    // before the list that goes holds keys of an earlier one, which that list may have given to other titles:
    // where they were carried on to holds over this list's moves of the same keys.
    const bool opened_earlier = playback_active_ && playing_generation_ != list_generation_;
    list_generation_ = context_.state.generation();
    auto carried = std::exchange(former_keys_, {});
    moved_since_opening_.clear();
    // The history took these moves as it opened: made again, those of entries that trade keys would undo
    // them.
    remember_moves(found.progress);
    former_list_keys_ = std::move(former_keys);
    for (auto& [key, present] : carried) {
        if (const auto moved = former_keys_.find(present); moved != former_keys_.end()) {
            present = moved->second;
        } else if (former_list_keys_ != nullptr) {
            const std::optional<std::string> now = former_list_keys_->present(present);
            if (!now) {
                // What the list before recorded under that key is the player's title's, shown there.
                std::optional<TitleEvidence> unplaced = former_list_keys_->evidence_of_unplaced(present);
                if (const std::optional<TitleEvidence> recorded =
                        recorded_evidence(EvidenceKey::progress(present));
                    !unplaced && recorded && !recorded->unknown) {
                    unplaced = recorded;
                }
                if (playback_active_) {
                    unplaced_player_keys_.try_emplace(key,
                                                      UnplacedPlayerKey{.evidence = std::move(unplaced)});
                }
                if (opened_earlier) {
                    former_keys_.erase(key);
                }
                continue;
            }
            present = *now;
        }
        if (opened_earlier) {
            former_keys_.insert_or_assign(key, std::move(present));
        } else {
            former_keys_.try_emplace(key, std::move(present));
        }
    }
    evidence_ = std::move(evidence);
    index_ = std::move(index);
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
    if (!index_) {
        write(
            "earlier-entries",
            [fingerprint, catalog = context_.state.catalog(), identities = context_.state.identities(),
             progress = &context_.dependencies.progress_store,
             favorites = &context_.dependencies.favorite_store,
             evidence = &context_.dependencies.evidence_store]() mutable {
                record_evidence_of_earlier_entries(fingerprint, catalog, identities, *progress, *favorites,
                                                   *evidence);
                catalog = {}; // here, should it be the list's last holder
            },
            [](bool) {});
        return;
    }
    // Read by the job's end, once the job has written it.
    auto moved = std::make_shared<MovedEntries>();
    write(
        "titles-move",
        [moved, fingerprint, progress = &context_.dependencies.progress_store,
         favorites = &context_.dependencies.favorite_store, evidence = &context_.dependencies.evidence_store,
         identities = context_.state.identities(), index = index_,
         sync_database = context_.dependencies.sync_database]() mutable {
            const std::scoped_lock lock(LIBRARY_LOCK);
            *moved = vesko::follow_renamed_titles(fingerprint, identities, *index, *progress, *favorites,
                                                  *evidence);
            follow_moves_in_sync(sync_database, fingerprint, moved->written);
            index.reset(); // here, should it be the catalogue's last holder
        },
        [this, moved, generation = context_.state.generation(), withheld_progress = found.withheld_progress,
         withheld_favorites = found.withheld_favorites, made_at_opening = found.progress](bool) {
            if (moved->failure) {
                LOG.write(LogLevel::Warning,
                          "O histórico e os favoritos de títulos renomeados não puderam ser movidos.",
                          moved->failure);
            }
            if (generation == context_.state.generation()) {
                if (moved->evidence) {
                    evidence_ = std::move(*moved->evidence);
                }
                if (!moved->failure) {
                    release_placed_since(moved->written, withheld_progress, withheld_favorites);
                }
                // What the list's opening moved is where the history holds it already.
                for (const auto& [former, present] : made_at_opening) {
                    moved->written.progress.erase(former);
                }
                show_moves(moved->written);
            }
        });
}

/// What the preparation withheld, from stores read before the saves queued until the move, and the move's
/// own placement no longer withholds, was saved since for the title that its key names: it shows again.
void ProgressRecorder::release_placed_since(const RenamedEntries& written,
                                            const std::vector<std::string>& withheld_progress,
                                            const std::vector<FavoriteRename>& withheld_favorites)
{
    std::vector<std::string> progress;
    std::ranges::copy_if(withheld_progress, std::back_inserter(progress), [&](const std::string& key) {
        return std::ranges::find(written.withheld_progress, key) == written.withheld_progress.end();
    });
    Favorites favorites;
    for (const FavoriteRename& withheld : withheld_favorites) {
        if (std::ranges::none_of(written.withheld_favorites, [&](const FavoriteRename& still) {
                return still.type == withheld.type && still.id == withheld.id;
            })) {
            favorites.push_back({.id = withheld.id, .type = withheld.type});
        }
    }
    const std::string& fingerprint = context_.state.fingerprint();
    if (!progress.empty()) {
        history_.release(progress, context_.dependencies.progress_store.load_source(fingerprint));
        rows_.continue_watching.rebuild();
        context_.announce(Change::ContinueWatching);
        context_.announce(Change::Pages);
        context_.announce(Change::Search);
    }
    if (!favorites.empty()) {
        rows_.favorites.release(favorites);
        rows_.favorites.show(context_.dependencies.favorite_store.load_source(fingerprint));
        context_.announce(Change::Favorites);
    }
}

void ProgressRecorder::show_moves(const RenamedEntries& written)
{
    if (written.empty()) {
        return;
    }
    remember_moves(written.progress);
    history_.move(written.progress);
    for (const EvidenceKey& key : written.evidence.erased) {
        evidence_.erase(key);
    }
    for (const auto& [key, evidence] : written.evidence.recorded) {
        evidence_.insert_or_assign(key, evidence);
    }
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

/// Moves of the open list's own keys, such as an episode's once its series' details came: the keys that a
/// player may hold go on to them, each once, so that two that trade keys trade them once.
void ProgressRecorder::follow_moves_since_opening(const std::map<std::string, std::string>& moves)
{
    for (auto* followed : {&former_keys_, &moved_since_opening_}) {
        for (auto& [key, present] : *followed) {
            if (const auto moved = moves.find(present); moved != moves.end()) {
                present = moved->second;
            }
        }
    }
    for (const auto& [former, present] : moves) {
        former_keys_.insert_or_assign(former, present);
        moved_since_opening_.insert_or_assign(former, present);
    }
}

/// A player keeps the keys of the list that was open when it opened, and the moves of the stores know only
/// the keys that they held: a key of a title first saved now is looked up where the preparation of the open
/// list placed the titles of the one before.
std::optional<std::string> ProgressRecorder::present_key(std::string_view key)
{
    // A key of the open list is its own, whatever an earlier list gave it to.
    if (!player_of_earlier_list(key)) {
        return std::string(key);
    }
    // Each value is already where the moves since have taken it: followed again, a key that two entries
    // traded would be traded back.
    const auto unplaced = unplaced_player_keys_.find(key);
    if (const auto moved = former_keys_.find(key); moved != former_keys_.end()) {
        // Of a key whose title was placed nowhere since, the entry that a list moved on from it may be
        // another title's, which came to the key meanwhile.
        if (unplaced == unplaced_player_keys_.end() || !unplaced->second.evidence
            || recorded_for(EvidenceKey::progress(moved->second), *unplaced->second.evidence)) {
            return moved->second;
        }
        return std::nullopt;
    }
    // Not a key of the list before, whatever title that list gave it to; unless a list since has shown its
    // entry under it again, on its title come back.
    if (unplaced != unplaced_player_keys_.end()) {
        if (unplaced->second.evidence && !history_.withheld().contains(key)
            && recorded_for(EvidenceKey::progress(key), *unplaced->second.evidence)
            && position_of_progress_key(context_.state.catalog(), context_.state.identities(), key)) {
            unplaced_player_keys_.erase(unplaced);
            return std::string(key);
        }
        return std::nullopt;
    }
    if (former_list_keys_ == nullptr) {
        return std::string(key);
    }
    const std::optional<std::string> present = former_list_keys_->present(key);
    if (!present) {
        if (playback_active_) {
            // Where the key names no title now, what its entry was recorded for is the title's.
            std::optional<TitleEvidence> evidence = former_list_keys_->evidence_of_unplaced(key);
            if (const std::optional<TitleEvidence> recorded = recorded_evidence(EvidenceKey::progress(key));
                !evidence && recorded && !recorded->unknown) {
                evidence = recorded;
            }
            unplaced_player_keys_.emplace(key, UnplacedPlayerKey{.evidence = std::move(evidence)});
        }
        return std::nullopt;
    }
    // Where the open list placed it, as moved since it opened.
    const auto then = moved_since_opening_.find(*present);
    return then != moved_since_opening_.end() ? then->second : *present;
}

/// A report with no player open on record comes from one opened on an earlier list only where its key names
/// no title of the open one: in a list numbered by place, a key of the open list may be one that an earlier
/// list gave to another title.
bool ProgressRecorder::player_of_earlier_list(std::string_view key) const
{
    if (playback_active_) {
        return playing_generation_ != context_.state.generation();
    }
    return !position_of_progress_key(context_.state.catalog(), context_.state.identities(), key);
}

std::optional<TitleEvidence> ProgressRecorder::evidence_of_key(std::string_view key) const
{
    if (!index_) {
        return std::nullopt;
    }
    const auto title = position_of_progress_key(context_.state.catalog(), context_.state.identities(), key);
    return title ? std::optional(evidence_of(context_.state.catalog(), *title)) : std::nullopt;
}

void ProgressRecorder::record_evidence_of_unrecorded(const Favorites& favorites)
{
    if (!index_) {
        return;
    }
    std::vector<std::pair<EvidenceKey, TitleEvidence>> saved;
    // A record that the account brought over what an entry was recorded for: one saved here in this run is
    // stamped in time only in the store, and is told by its position and duration.
    const auto written_since = [](const TitleEvidence& recorded, const ProgressRecord& record) {
        if (recorded.unknown) {
            return false;
        }
        if (recorded.saved_at == 0) {
            return recorded.saved_position_ms >= 0
                   && (recorded.saved_position_ms != record.position_ms
                       || recorded.saved_duration_ms != record.duration_ms);
        }
        return saved_since(recorded, record);
    };
    // What cannot be read, or was saved here since (stamped by its write), is left to its own.
    for (const auto& [key, record] : history_.records()) {
        EvidenceKey evidence_key = EvidenceKey::progress(key);
        const auto recorded = evidence_.find(evidence_key);
        const bool brought_since = recorded != evidence_.end() && written_since(recorded->second, record);
        if (recorded != evidence_.end() && !brought_since) {
            continue;
        }
        if (std::optional<TitleEvidence> evidence = evidence_of_key(key)) {
            stamp(*evidence, record);
            saved.emplace_back(std::move(evidence_key), std::move(*evidence));
        }
    }
    for (const Favorite& favorite : favorites) {
        EvidenceKey evidence_key = EvidenceKey::favorite(favorite.type, favorite.id);
        if (evidence_.contains(evidence_key)) {
            continue;
        }
        if (const auto title = context_.state.find(favorite.type, favorite.id)) {
            saved.emplace_back(std::move(evidence_key), evidence_of(context_.state.catalog(), *title));
        }
    }
    record_evidence(std::move(saved));
}

std::optional<TitleEvidence> ProgressRecorder::recorded_evidence(const EvidenceKey& key) const
{
    const auto recorded = evidence_.find(key);
    return recorded != evidence_.end() ? std::optional(recorded->second) : std::nullopt;
}

void ProgressRecorder::note_set_aside(const EvidenceKey& key, const EvidenceKey& aside,
                                      const TitleEvidence& evidence)
{
    evidence_.erase(key);
    evidence_.insert_or_assign(aside, evidence);
}

bool ProgressRecorder::recorded_for(const EvidenceKey& key, const TitleEvidence& evidence) const
{
    const auto recorded = evidence_.find(key);
    return recorded != evidence_.end() && of_the_same_title(recorded->second, evidence);
}

void ProgressRecorder::record_evidence(std::vector<std::pair<EvidenceKey, TitleEvidence>> saved)
{
    const std::string& fingerprint = context_.state.fingerprint();
    if (saved.empty() || fingerprint.empty() || !index_) {
        return;
    }
    for (const auto& [key, evidence] : saved) {
        evidence_.insert_or_assign(key, evidence);
    }
    write(
        "evidence",
        [store = &context_.dependencies.evidence_store, index = index_, fingerprint,
         saved = std::move(saved)]() mutable {
            record_saved_evidence(*store, fingerprint, saved, *index);
            index.reset();
        },
        [](bool) {});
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
