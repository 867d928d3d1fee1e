#pragma once

/// The edits that rewrite a source's stored library at once: a new list of favourites, and erasing it all.

#include "vesko_play/controllers/catalog/catalog_context.h"
#include "vesko_play/controllers/catalog/local_activity.h"
#include "vesko_play/controllers/catalog/personal_rows.h"
#include "vesko_play/controllers/catalog/progress_recorder.h"
#include "vesko_play/controllers/catalog/watch_history.h"

#include <functional>
#include <utility>
#include <vector>

namespace vesko {

/// How far the erasing of a source's library went.
enum class ResetOutcome { NothingOpen, NothingErased, FavoritesOnly, Everything };

/// A storage error of a save reaches the caller, and a reset tells how far it went; the rows then show what
/// the stores still hold.
class LibraryEditor {
public:
    LibraryEditor(const CatalogContext& context, WatchHistory& history, PersonalRows& rows,
                  LocalActivity& activity, ProgressRecorder& progress)
        : context_(context), history_(history), rows_(rows), activity_(activity), progress_(progress)
    {}

    void save_favorites(Favorites edited);
    /// Erases the favourites, then the history of the open source. It runs behind the progress writes queued
    /// before it, any of which would bring erased history back, and off this thread, which must not wait for
    /// a sync that holds the stores. `finished` then learns how far it went.
    void reset_local_data(std::function<void(ResetOutcome)> finished);

private:
    void set_aside_withheld(const Favorites& chosen) const;
    void set_aside_evidence_of_others(const std::vector<std::pair<EvidenceKey, TitleEvidence>>& saved) const;
    void show_favorites(Favorites favorites);
    /// Edits made while the stores were erased stay.
    void show_reset(ResetOutcome outcome, WatchHistory::Revision erased_at);

    const CatalogContext& context_;
    WatchHistory& history_;
    PersonalRows& rows_;
    LocalActivity& activity_;
    ProgressRecorder& progress_;
};

} // namespace vesko
