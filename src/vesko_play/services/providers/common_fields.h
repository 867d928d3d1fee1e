#pragma once

/// The captions and counts that read the same on a card from any kind of provider.

#include "vesko_play/services/catalog/catalog_item.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

inline constexpr std::string_view UNNAMED_CHANNEL = "Canal sem nome";
inline constexpr std::string_view DEFAULT_MOVIE_BADGE = "FILME";
inline constexpr std::string_view DEFAULT_SERIES_STATUS = "Disponível";

/// "2021 • Drama".
std::string movie_meta(int year, std::string_view category);
/// "T3", or "SÉRIE" without seasons.
std::string season_badge(std::int64_t seasons);

/// Sets `accent` and `shade`.
void set_colors(CatalogItem& item, std::string_view identity);

/// A channel with its name, its accent and the placeholders of a programme guide, which is never requested.
ChannelItem new_channel(std::string_view name, std::string_view identity);

/// Gives a series these episodes in order, with the counts and captions that announce them.
void set_episodes(SeriesItem& series, std::vector<EpisodeItem> episodes);

} // namespace vesko
