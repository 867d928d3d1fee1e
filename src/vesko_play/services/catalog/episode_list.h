#pragma once

/// Turns a provider's episode list into one record for each episode, in order.

#include "vesko_play/services/catalog/catalog_item.h"

#include <span>
#include <vector>

namespace vesko {

/// Sorted by season and number. Of an episode's variants the best stays: playable, then longest, then with a
/// picture.
[[nodiscard]] std::vector<EpisodeItem> normalized_episodes(std::span<const EpisodeItem> episodes);

/// Normalises the episode list of a series that has one and, unless it is empty, sets `episodes` to its
/// length. A list that is already in order is not copied.
void normalize_series_episodes(SeriesItem& series);

} // namespace vesko
