#pragma once

/// Reads the episodes of an Xtream series, in whichever shape the panel lists them, and gives each a number
/// in its season that no other episode there holds, unless the provider gave both the same one.

#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/providers/provider_json.h"
#include "vesko_play/services/providers/xtream_session.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vesko::xtream {

/// The episodes of a `get_series_info` reply, in the order listed, without the ones that play what an
/// earlier one plays. An episode without a number that reads as one takes its place in its season (the first
/// 1, and so on), or, where an episode there holds that number, the next number that none holds.
std::vector<EpisodeItem> episode_items(ProviderValue reply, const XtreamSession& access);

/// The episode number that a provider wrote, where it reads as a whole number that is not negative: 3, "3",
/// 3.0, " 03 ", or marked as "E03", "Ep 3", "Ep. 3", "Episódio 3", "Episode 3", "Capítulo 3", "S01E03" or
/// "T1 E3" (of these the episode alone). A truth value, a fraction, "3a" and every other text are none.
std::optional<std::int64_t> episode_number(ProviderValue value);

} // namespace vesko::xtream
