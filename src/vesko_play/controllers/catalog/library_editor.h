#pragma once

/// The edits that rewrite a source's stored library at once: a new list of favourites, and erasing it all.

#include "vesko_play/controllers/catalog/catalog_context.h"
#include "vesko_play/controllers/catalog/local_activity.h"
#include "vesko_play/controllers/catalog/personal_rows.h"
#include "vesko_play/controllers/catalog/progress_recorder.h"
#include "vesko_play/controllers/catalog/watch_history.h"

namespace vesko {

/// A storage error reaches the caller, and the rows then show what the stores still hold.
class LibraryEditor {
public:
    LibraryEditor(const CatalogContext& context, WatchHistory& history, PersonalRows& rows,
                  LocalActivity& activity, const ProgressRecorder& progress)
        : context_(context), history_(history), rows_(rows), activity_(activity), progress_(progress)
    {}

    void save_favorites(Favorites edited);
    /// Erases the favourites and the history of the open source.
    void reset_local_data();

private:
    void show_favorites(Favorites favorites);

    const CatalogContext& context_;
    WatchHistory& history_;
    PersonalRows& rows_;
    LocalActivity& activity_;
    const ProgressRecorder& progress_;
};

} // namespace vesko
