#pragma once

/// What every part of the catalogue controller is given.

#include "vesko_play/controllers/catalog/card_presenter.h"
#include "vesko_play/controllers/catalog/catalog_dependencies.h"
#include "vesko_play/controllers/catalog/catalog_state.h"
#include "vesko_play/controllers/catalog/change_notifier.h"
#include "vesko_play/controllers/catalog/job_queue.h"

#include <cstddef>

namespace vesko {

/// From this many cards on, work that reads the whole catalogue is too slow for the GUI thread.
inline constexpr std::size_t BACKGROUND_WORK_SIZE = 500;

struct CatalogContext {
    QObject* owner; ///< The controller: no job reports, and no timer fires, once it is gone.
    const CatalogDependencies& dependencies;
    const CatalogState& state;
    const CardPresenter& presenter;
    ChangeNotifier notifier;
    JobQueue jobs{dependencies.thread_pool, owner};

    /// Runs the interface: see ChangeNotifier.
    void announce(Change change) const { notifier.changed(change); }
    void tell(const char* message) const { notifier.not_stored(QString::fromUtf8(message)); }
    void announce_if(bool affected, Change change) const
    {
        if (affected) {
            announce(change);
        }
    }
};

} // namespace vesko
