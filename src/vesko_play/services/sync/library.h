#pragma once

/// What the favourite and progress stores hold for one source.

#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/watch_progress.h"

namespace vesko {

struct Library {
    Favorites favorites;
    ProgressRecords progress;

    friend bool operator==(const Library&, const Library&) = default;
};

} // namespace vesko
