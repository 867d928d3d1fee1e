/*
 * Fills in the captions, colours, placeholders and counts of catalogue items, so that cards look
 * alike for each kind of provider. `set_episodes` does the most: it orders the episodes and
 * derives the season list, badge and caption from them.
 */
#include "vesko_play/services/providers/common_fields.h"

#include "vesko_play/services/catalog/item_helpers.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace vesko {

std::string movie_meta(int year, std::string_view category)
{
    // Year 0 stands for an unknown one.
    return fmt::format("{} • {}", year == 0 ? "Ano desconhecido" : std::to_string(year), category);
}

std::string season_badge(std::int64_t seasons)
{
    return seasons == 0 ? "SÉRIE" : fmt::format("T{}", seasons);
}

void set_colors(CatalogItem& item, std::string_view identity)
{
    const ColorPair colors = visual_identity(identity);
    item.accent = colors.accent;
    item.shade = colors.shade;
}

ChannelItem new_channel(std::string_view name, std::string_view identity)
{
    static const ChannelItem PLACEHOLDERS{
        .current = "Programação disponível",
        .next = "Consulte a programação do provedor",
        .later = "Programação não informada",
        .time_next = "",
        .time_later = "",
        .progress = 0.0,
    };
    ChannelItem channel = PLACEHOLDERS;
    channel.name = name;
    channel.title = channel.name;
    channel.accent = visual_identity(identity).accent;
    return channel;
}

// Episodes 1x2, 1x1 and 3x1 become 1x1, 1x2 and 3x1, with seasons 1 and 3. The badge counts
// seasons rather than naming the last, so it reads "T2".
void set_episodes(SeriesItem& series, std::vector<EpisodeItem> episodes)
{
    const auto place = [](const EpisodeItem& episode) {
        return std::pair(episode.season.value(), episode.number.value());
    };
    if (!std::ranges::is_sorted(episodes, {}, place)) {
        // Stable, so episodes with the same season and number keep the provider's order.
        std::ranges::stable_sort(episodes, {}, place);
    }
    std::vector<std::int64_t> seasons;
    for (const EpisodeItem& episode : episodes) {
        // Comparing with the last season is enough only because the episodes are sorted by now.
        if (seasons.empty() || seasons.back() != episode.season.value()) {
            seasons.push_back(episode.season);
        }
    }
    series.seasons = std::ssize(seasons);
    series.episodes = std::ssize(episodes);
    series.badge = season_badge(series.seasons);
    series.meta = episodes.empty()
                      ? "Nenhum episódio informado pelo provedor"
                      : fmt::format("{} temporada(s) • {} episódio(s)", seasons.size(), episodes.size());
    // The moves come last, since the counts and captions above still read both vectors.
    series.season_numbers = std::move(seasons);
    series.episode_items = std::move(episodes);
    series.details_loaded = true;
}

} // namespace vesko
