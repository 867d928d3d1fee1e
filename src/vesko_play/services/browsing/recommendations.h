#pragma once

/// Suggests films and series by the genres of what a profile has favourited or is still watching.

#include "vesko_play/services/catalog/catalog.h"

#include <span>
#include <vector>

namespace vesko {

/// Up to eighteen non-adult titles: more shared genres first, then the better version, then the more recent.
/// The seeds themselves are never suggested, and further versions of a work, those of the seeds last, only
/// fill a short row. Quick enough for the GUI thread.
///
/// `seeds` are the favourites and the continue-watching cards. Each needs only its `id`, `title` and `type`:
/// its genres are those of its card in the catalogue.
[[nodiscard]] std::vector<Position> personal_recommendations(const Catalog& catalog,
                                                             std::span<const CatalogItem> seeds);

} // namespace vesko
