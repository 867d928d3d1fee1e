#pragma once

/// Runs the library sync of the open account profile, one job at a time, and shows what it brought.

#include "vesko_play/controllers/catalog/card_updater.h"
#include "vesko_play/controllers/catalog/catalog_context.h"
#include "vesko_play/controllers/catalog/local_activity.h"
#include "vesko_play/controllers/catalog/personal_rows.h"
#include "vesko_play/controllers/catalog/progress_recorder.h"
#include "vesko_play/controllers/catalog/watch_history.h"
#include "vesko_play/services/sync/library_sync.h"

#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vesko {

/// Whose library is synchronised, and through which session.
struct SyncContext {
    SyncSlot slot;
    std::string name;
    SnapshotOrigin origin;
    SyncTransport request;
};

/// Syncs periodically and after each stored edit. A failed exchange is simply tried again the next time.
class SyncScheduler {
public:
    SyncScheduler(const CatalogContext& context, WatchHistory& history, PersonalRows& rows,
                  CardUpdater& cards, LocalActivity& activity, ProgressRecorder& progress);

    /// Both discard the outcome of a job that is still running.
    void start(SyncContext profile);
    void stop();

    /// Shows the outcome that had to wait while a video was open.
    void show_held_outcome();

private:
    /// How things stood when a job began.
    struct Job {
        std::shared_ptr<const SyncContext> profile;
        std::uint64_t generation = 0;
        std::uint64_t revision = 0;
        std::uint64_t moves = 0; ///< `LibraryMove::count()`
    };
    struct Outcome {
        Job job;
        LibrarySyncResult result;
    };

    void sync_library();
    void sync_soon();
    std::shared_ptr<SyncIndex> current_index();
    WithheldEntries withheld_entries() const;
    void finish(const Job& job, std::optional<LibrarySyncResult> result);
    bool is_current(const Job& job) const;

    void show(LibrarySyncResult result);
    bool adopt_episodes(const LoadedEpisodes& loaded);
    bool adopt_progress(const ProgressRecords& records);

    const CatalogContext& context_;
    WatchHistory& history_;
    PersonalRows& rows_;
    CardUpdater& cards_;
    const LocalActivity& activity_;
    ProgressRecorder& progress_;

    std::shared_ptr<const SyncContext> profile_;
    std::shared_ptr<SyncIndex> index_;
    std::uint64_t index_generation_ = 0;
    bool running_ = false;
    std::optional<Outcome> held_;
    QTimer timer_;
};

} // namespace vesko
