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

/// A number that cannot be used reads as 0, and only the truth value true is a restart.
ProgressReport read_progress_report(const QVariantMap& snapshot);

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
    /// For a new catalogue, whose preparation found `found` under former identifiers of renamed titles: what
    /// was edited here under one of them since moves too, and the stores follow once every write started so
    /// far has ended, with whatever else they then hold under a former identifier. Until the next catalogue,
    /// a report under a former key is taken for the present one: a player opened before keeps the key it had.
    /// `former` is the list that `found` was found against; `move_stores` false for a list that does not say
    /// which identifiers name titles.
    void follow_renamed_titles(const RenamedEntries& found, std::shared_ptr<const ListIdentities> former,
                               bool move_stores);

    /// Runs `operation` on the thread of the writes, after every write started so far, and then `ended` here,
    /// however it ended. Until then it counts as a queued write, which a sync waits for.
    void write_after_queued(std::string_view task, std::function<void()> operation,
                            std::function<void()> ended);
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
    void store(const std::string& source, const ProgressReport& report, bool completed, bool restart);
    void remember_moves(const std::map<std::string, std::string>& moves);
    std::string present_key(std::string_view key);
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
    /// What the list before the open one said of its identifiers, for the keys of a player opened on it.
    std::shared_ptr<const ListIdentities> former_list_;
    std::uint64_t serial_ = 0;
    SerialJobQueue writes_;
};

} // namespace vesko
