/*
 * Works out which season of a series to list and which episode comes next, and builds the tiles of
 * that season. Each setter stores its value and calls refresh, which asks season for the number.
 * Without a valid choice, season follows next_up, so a new resume key or new watch marks can
 * change what is listed.
 */
#include "vesko_play/view/episode_list_model.h"

#include <algorithm>
#include <map>

namespace vesko {
namespace {

using namespace Qt::StringLiterals;

int season_of(const QVariant& episode)
{
    // An episode without a season counts as season 1, so it is not taken for a special.
    return episode.toMap().value(u"season"_s, 1).toInt();
}

bool is_watched(const QVariant& episode)
{
    return episode.toMap().value(u"watched"_s).toBool();
}

bool is_started(const QVariant& episode)
{
    return is_watched(episode) || episode.toMap().value(u"progress"_s).toDouble() > 0;
}

} // namespace

QVariantList EpisodeListModel::seasons() const
{
    std::map<int, int> counts;
    for (const QVariant& episode : episodes_) {
        ++counts[season_of(episode)];
    }
    QVariantList seasons;
    for (const auto& [number, count] : counts) {
        const QString label = number > 0 ? u"Temporada %1"_s.arg(number) : u"Especiais"_s;
        seasons.append(QVariantMap{{u"value"_s, number}, {u"label"_s, label}, {u"count"_s, count}});
    }
    return seasons;
}

int EpisodeListModel::season() const
{
    // A choice that the episodes no longer contain is passed over, not cleared: it holds again if
    // that season returns.
    const bool chosen_exists =
        chosen_season_ && std::ranges::find(episodes_, *chosen_season_, season_of) != episodes_.cend();
    return chosen_exists ? *chosen_season_ : season_of(next_up());
}

QVariantMap EpisodeListModel::next_up() const
{
    const auto resumed = std::ranges::find_if(episodes_, [this](const QVariant& episode) {
        return !resume_key_.isEmpty() && episode.toMap().value(u"progressKey"_s) == resume_key_;
    });
    if (resumed != episodes_.cend()) {
        return resumed->toMap();
    }

    const auto last_started = std::find_if(episodes_.crbegin(), episodes_.crend(), is_started);
    if (last_started != episodes_.crend()) {
        if (!is_watched(*last_started)) {
            return last_started->toMap();
        }
        if (last_started != episodes_.crbegin()) {
            // The base of a reverse iterator is the element after it: if the third of five is the
            // last one watched, this is the fourth.
            return last_started.base()->toMap();
        }
    }

    // Specials sort first, but nobody starts a series by them.
    const auto regular = std::ranges::find_if(
        episodes_, [](int season) { return season > 0; }, season_of);
    // Also reached when the final episode is watched, so the series starts over. Without episodes,
    // value(0) gives an empty map.
    return (regular != episodes_.cend() ? *regular : episodes_.value(0)).toMap();
}

QString EpisodeListModel::next_up_label() const
{
    return episodes_.isEmpty() ? QString() : episode_label(next_up());
}

void EpisodeListModel::set_episodes(const QVariantList& episodes)
{
    episodes_ = episodes;
    refresh();
}

void EpisodeListModel::set_resume_key(const QString& key)
{
    resume_key_ = key;
    refresh();
}

void EpisodeListModel::set_season(int season)
{
    chosen_season_ = season;
    refresh();
}

QVariantMap EpisodeListModel::episode_at(int row) const
{
    return listed_.value(row);
}

void EpisodeListModel::refresh()
{
    const int shown = season();
    listed_.clear();
    QList<CardTile> tiles;
    for (const QVariant& episode : std::as_const(episodes_)) {
        if (season_of(episode) == shown) {
            // Both lists grow together, so the row of a tile finds its record in episode_at.
            listed_.append(episode.toMap());
            tiles.append(episode_tile_of(listed_.constLast()));
        }
    }
    set_tiles(tiles);
    Q_EMIT changed();
}

} // namespace vesko
