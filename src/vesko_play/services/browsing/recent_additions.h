#pragma once

/// Chooses and orders the shelf of recently added titles.

#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/support/clock.h"

#include <vector>

namespace vesko {

/// The titled, non-adult films and series that the provider itself dated no more than a day ahead, one
/// version of each work: the newest UTC day first, and within a day the better copy, then the later addition.
[[nodiscard]] std::vector<Position> recent_additions(const Catalog& catalog, const Clock& clock);

} // namespace vesko
