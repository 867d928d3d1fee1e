#pragma once

/// Takes the positions that the player reports: into memory at once, and into the store behind it.

#include "vesko_play/controllers/catalog/catalog_context.h"
#include "vesko_play/controllers/catalog/local_activity.h"
#include "vesko_play/controllers/catalog/personal_rows.h"
#include "vesko_play/controllers/catalog/search_results.h"
#include "vesko_play/controllers/catalog/series_details_loader.h"
#include "vesko_play/controllers/catalog/watch_history.h"
#include "vesko_play/services/library/renamed_entries.h"

#include <QVariant>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace vesko {

struct ProgressReport {
    std::string key;
    std::int64_t position_ms = 0;
    std::int64_t duration_ms = 0;
    bool completed = false;
    bool restart = false; ///< A watched title is being played from the start.
};

/// Where an entry of another title, withheld here, is put before a save under its key.
struct EntryAside {
    std::string key;
    TitleEvidence evidence;
};

/// A number that cannot be used reads as 0, and only the truth value true is a restart.
ProgressReport read_progress_report(const QVariantMap& snapshot);

/// Has what the account's sync remembers of the stores of `fingerprint` follow the entries that `moved` put
/// under other keys, in the step that moved them, under the lock of the library: remembered under their
/// former keys, they would be sent as removed. Nothing is done without a sync file. A failure is logged.
void follow_moves_in_sync(const std::filesystem::path& sync_database, std::string_view fingerprint,
                          const RenamedEntries& moved);

/// `set_entry_aside`, followed by the sync.
void set_entry_aside_in_sync(const std::filesystem::path& sync_database, std::string_view source_fingerprint,
                             const EvidenceKey& key, const EvidenceKey& aside, const TitleEvidence& evidence,
                             const WatchProgressStore& progress, const FavoriteStore& favorites,
                             const EntryEvidenceStore& evidence_store);

class ProgressRecorder {
public:
    ProgressRecorder(const CatalogContext& context, WatchHistory& history, PersonalRows& rows,
                     LocalActivity& activity, const SearchResults& search,
                     const FocusedSeries& focused_series);

    bool playback_active() const { return playback_active_; }
    /// While a video is open saves announce nothing; all that is due is announced once when it closes. Until
    /// then its reports belong to the list that was open when it opened, even once that list has closed.
    void set_playback_active(bool active);
    /// The open list goes: nothing is held for it, but the player, still open on it, reports to it to the
    /// end.
    void close_list();

    /// A watched title stays watched until a report restarts it. A save that fails is told once per run; the
    /// position stays in memory for this run, and the next save of the title writes it again.
    void save(const ProgressReport& report);
    /// A removal that fails is told, and the title comes back as it was.
    void remove(std::string_view key);
    /// Once the episodes of `series` have come: the progress kept under the former identifier of an episode
    /// that the provider renamed moves to its present one.
    void follow_renamed_episodes(Position series);
    /// For a new catalogue, whose preparation placed the stored entries as `found` says: what was edited here
    /// under a former key since moves too, and the stores and the evidence follow once every write started so
    /// far has ended, with whatever the stores then hold. Until the next catalogue, a report of a player
    /// opened on an earlier list is taken for its title's present key, by `former_keys`. `index` is nothing
    /// for a list that does not say which identifiers name titles: it places nothing, and records only the
    /// evidence of the entries that have none, from the titles their keys name, each identifier a place.
    void follow_renamed_titles(const RenamedEntries& found, std::shared_ptr<const TitleIndex> index,
                               std::shared_ptr<const FormerListKeys> former_keys, EntryEvidence evidence);
    /// Whether the open list says which identifiers name titles: only then is evidence recorded.
    bool records_evidence() const { return index_ != nullptr; }
    /// Records what the entries on show that have none were saved for, and what a progress written since its
    /// evidence was (by a sync) was saved for: the titles of the open list that their keys name, where they
    /// show. `favorites` are those stored.
    void record_evidence_of_unrecorded(const Favorites& favorites);
    /// Records, after the writes queued so far, what these entries were saved for.
    void record_evidence(std::vector<std::pair<EvidenceKey, TitleEvidence>> saved);
    /// Whether what is recorded for `key`, as far as this list knows, was taken from the title of `evidence`.
    bool recorded_for(const EvidenceKey& key, const TitleEvidence& evidence) const;
    /// What is recorded for `key`, as far as this list knows.
    std::optional<TitleEvidence> recorded_evidence(const EvidenceKey& key) const;
    /// The entry of `key` has been set aside under `aside`, with `evidence`.
    void note_set_aside(const EvidenceKey& key, const EvidenceKey& aside, const TitleEvidence& evidence);
    /// The evidence of the title of the open list that shows `key`, as far as the GUI thread can tell it.
    std::optional<TitleEvidence> evidence_of_key(std::string_view key) const;

    /// Runs `operation` on the thread of the writes, after every write started so far, and then `ended` here,
    /// however it ended. Until then it counts as a queued write, which a sync waits for.
    void write_after_queued(std::string_view task, std::function<void()> operation,
                            std::function<void()> ended);
    /// Safe on any thread but that of the writes. Runs `read` there, after every write started so far, and
    /// returns once it has run: a read of the stores so sees them as those writes leave them.
    void read_after_queued_writes(const std::function<void()>& read) const { writes_.run_after_queued(read); }
    /// Blocks until the thread of the writes is idle.
    void finish_queued_writes() const { writes_.wait_until_idle(); }
    /// For a new catalogue, which announces everything anyway.
    void drop_held_announcements() { held_.reset(); }

private:
    /// The views that a save changed, beside the grids and the open series.
    struct Affected {
        bool continue_watching = false;
        bool search = false;
    };

    /// `ended` learns whether the store took it.
    void write(std::string_view task, std::function<void()> operation, std::function<void(bool)> ended);
    void store(const std::string& source, const ProgressReport& report, bool completed, bool restart,
               std::optional<TitleEvidence> evidence, std::optional<EntryAside> aside = std::nullopt);
    std::optional<EntryAside> aside_of(std::string_view key) const;
    [[nodiscard]] std::string aside_key(std::string_view key, const TitleEvidence& evidence) const;
    [[nodiscard]] bool holds_another_title(std::string_view key, const TitleEvidence& evidence) const;
    void follow_moves_since_opening(const std::map<std::string, std::string>& moves);
    void remember_moves(const std::map<std::string, std::string>& moves);
    /// Nothing where the title of a player's key is nowhere in the open list.
    std::optional<std::string> present_key(std::string_view key);
    bool player_of_earlier_list(std::string_view key) const;
    void release_placed_since(const RenamedEntries& written,
                              const std::vector<std::string>& withheld_progress,
                              const std::vector<FavoriteRename>& withheld_favorites);
    void show_moves(const RenamedEntries& written);
    void show_removal(std::string_view key);
    void tell_unsaved();
    bool is_in_search(std::string_view key) const;
    void announce(Affected affected);

    const CatalogContext& context_;
    WatchHistory& history_;
    PersonalRows& rows_;
    LocalActivity& activity_;
    const SearchResults& search_;
    const FocusedSeries& focused_series_;
    bool playback_active_ = false;
    std::string playing_source_; ///< The fingerprint of the list of what the player has open.
    std::optional<Affected> held_;
    /// Sources and keys whose restart has not been stored yet, so that the next save restarts them again.
    std::set<std::pair<std::string, std::string>> unstored_restarts_;
    /// Sources and keys that were removed from the history and not saved since.
    std::set<std::pair<std::string, std::string>> removed_;
    bool unsaved_told_ = false;
    /// The present key of each former one that the open list has moved, and of each key that a save or a
    /// removal named since it opened.
    std::map<std::string, std::string, std::less<>> former_keys_;
    /// The moves of the open list's own keys since it opened, each followed on to its last.
    std::map<std::string, std::string, std::less<>> moved_since_opening_;
    /// Where the titles of the list before the open one stand, for the keys of a player opened on it.
    std::shared_ptr<const FormerListKeys> former_list_keys_;
    /// A key of the open player whose title a list since it opened placed nowhere: a later list may give the
    /// key to another title, which the player's saves are not for.
    struct UnplacedPlayerKey {
        std::optional<TitleEvidence> evidence; ///< what the key was saved for, where known
        /// The key of its own that the player's saves went under, where the key held another title's entry.
        std::string aside;
    };
    /// Until the player closes.
    std::map<std::string, UnplacedPlayerKey, std::less<>> unplaced_player_keys_;
    std::shared_ptr<const TitleIndex> index_;
    /// What each stored entry of the open list was saved for, as its preparation left it.
    EntryEvidence evidence_;
    std::uint64_t playing_generation_ = 0; ///< Of the list that the player opened on.
    std::uint64_t list_generation_ = 0;    ///< Of the open list, once its moves are followed.
    std::uint64_t serial_ = 0;
    SerialJobQueue writes_;
};

} // namespace vesko
