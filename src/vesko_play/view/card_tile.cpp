#include "vesko_play/view/card_tile.h"

#include <algorithm>

namespace vesko {
namespace {

using namespace Qt::StringLiterals;

constexpr qint64 MILLISECONDS_PER_MINUTE = 60'000;
constexpr QColor DEFAULT_ACCENT(0x99, 0x18, 0x2A);
constexpr QColor DEFAULT_SHADE(0x1C, 0x0A, 0x10);
constexpr double HIGHEST_RATING = 10;

QString text_of(const QVariantMap& card, const QString& key)
{
    return card.value(key).toString();
}

QColor colour_of(const QVariantMap& card, const QString& key, QColor fallback)
{
    const QColor colour = QColor::fromString(text_of(card, key));
    return colour.isValid() ? colour : fallback;
}

QString rating_of(const QVariantMap& card)
{
    const double rating = card.value(u"rating"_s).toDouble();
    return rating > 0 && rating <= HIGHEST_RATING ? QString::number(rating, 'f', 1).replace(u'.', u',')
                                                  : QString();
}

QString time_left(const QVariantMap& card)
{
    const qint64 position = card.value(u"positionMs"_s).toLongLong();
    const qint64 left = card.value(u"durationMs"_s).toLongLong() - position;
    if (position <= 0 || left <= 0) {
        return {};
    }
    const qint64 minutes = left / MILLISECONDS_PER_MINUTE;
    return minutes <= 1 ? u"Falta 1 min"_s : u"Faltam %1 min"_s.arg(minutes);
}

QString resume_caption_of(const QVariantMap& card)
{
    const QVariantMap episode = card.value(u"resumeEpisode"_s).toMap();
    if (!episode.isEmpty()) {
        return episode_label(episode) + u" • "_s + text_of(episode, u"title"_s);
    }
    const QString left = time_left(card);
    return left.isEmpty() ? text_of(card, u"subtitle"_s) : left;
}

/// What films, series, channels and episodes have in common.
CardTile common_tile_of(const QVariantMap& card)
{
    CardTile tile;
    tile.content_id = text_of(card, u"id"_s);
    tile.title = text_of(card, u"title"_s);
    tile.rating = rating_of(card);
    tile.cover_url = web_address(text_of(card, u"logoUrl"_s));
    tile.accent = colour_of(card, u"accent"_s, DEFAULT_ACCENT);
    tile.shade = colour_of(card, u"shade"_s, DEFAULT_SHADE);
    tile.progress_key = card.value(u"resumeEpisodeKey"_s, card.value(u"progressKey"_s)).toString();
    tile.resume_caption = resume_caption_of(card);
    tile.progress = std::clamp(card.value(u"progress"_s).toDouble(), 0.0, 1.0);
    tile.watched = card.value(u"watched"_s).toBool();
    return tile;
}

CardTile ranking_tile_of(const QVariantMap& row)
{
    CardTile tile = tile_of(row.value(u"catalogItem"_s).toMap());
    tile.content_type = text_of(row, u"contentType"_s);
    tile.number = row.value(u"rank"_s).toInt();
    if (const QString title = text_of(row, u"displayTitle"_s); !title.isEmpty()) {
        tile.title = title;
    }
    // The row holds a copy made when the list was opened, whose progress is soon out of date.
    tile.progress = 0;
    tile.watched = false;
    return tile;
}

} // namespace

CardTile tile_of(const QVariantMap& card)
{
    if (card.contains(u"catalogItem"_s)) {
        return ranking_tile_of(card);
    }
    CardTile tile = common_tile_of(card);
    tile.content_type = card.value(u"type"_s, u"Canal"_s).toString(); // Only channels carry no type.
    tile.caption = card.value(u"meta"_s, card.value(u"category"_s)).toString();
    tile.backdrop_url = web_address(card.value(u"backdropUrl"_s, card.value(u"backdrop"_s)).toString());
    tile.adult = card.value(u"isAdult"_s).toBool();
    if (const QString badge = text_of(card, u"badge"_s); tile.content_type == u"Filme" && badge != u"FILME") {
        tile.badge = badge;
    }
    return tile;
}

CardTile episode_tile_of(const QVariantMap& episode)
{
    CardTile tile = common_tile_of(episode);
    tile.caption = text_of(episode, u"duration"_s);
    tile.description = text_of(episode, u"description"_s).simplified();
    tile.number = episode.value(u"number"_s).toInt();
    if (tile.content_id.isEmpty()) {
        tile.content_id = episode_label(episode);
    }
    return tile;
}

QString episode_label(const QVariantMap& episode)
{
    const QString season = u"T%1"_s.arg(episode.value(u"season"_s, 1).toInt());
    const int number = episode.value(u"number"_s).toInt();
    return number > 0 ? u"%1 E%2"_s.arg(season).arg(number) : season;
}

QString web_address(const QString& address)
{
    const QString trimmed = address.trimmed();
    const bool web = trimmed.startsWith(u"http://", Qt::CaseInsensitive)
                     || trimmed.startsWith(u"https://", Qt::CaseInsensitive);
    return web ? trimmed : QString();
}

} // namespace vesko
