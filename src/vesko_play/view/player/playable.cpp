/*
 * Turns catalogue cards, which are maps of loosely typed values, into the entries of a play queue,
 * and decides which addresses may be played. Films and episodes share with_progress(), which reads
 * the resume point; channels skip it and so keep no progress.
 */
#include "vesko_play/view/player/playable.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/support/url.h"

#include <algorithm>

namespace vesko {
namespace {

Playable with_progress(const QVariantMap& card)
{
    const bool watched = card.value("watched").toBool();
    // A watched title starts over. Otherwise a positionMs of 90500 gives 90.5 seconds, and a
    // missing or negative one gives 0.
    return {.url = card.value("streamUrl").toString().trimmed(),
            .title = card.value("title").toString(),
            .progress_key = card.value("progressKey").toString(),
            .watched = watched,
            .resume_position = watched ? 0 : std::max(0.0, card.value("positionMs").toDouble() / 1000)};
}

Playable episode_of(const QVariantMap& series, const QVariantMap& episode)
{
    Playable playable = with_progress(episode);
    // The episode's own title goes into the subtitle, as in "T2 E5 · Name", before the series
    // title overwrites it below.
    playable.subtitle =
        QString("T%1 E%2 · %3")
            .arg(episode.value("season").toString(), episode.value("number").toString(), playable.title);
    playable.title = series.value("title").toString();
    return playable;
}

} // namespace

Playable Playable::movie(const QVariantMap& card)
{
    Playable playable = with_progress(card);
    playable.subtitle = card.value("meta").toString();
    return playable;
}

Playable Playable::channel(const QVariantMap& card)
{
    return {.url = card.value("streamUrl").toString().trimmed(),
            .title = card.value("title").toString(),
            .subtitle = card.value("category").toString(),
            .live = true};
}

QList<Playable> Playable::episodes_from(const QVariantMap& series, const QVariantMap& episode)
{
    // The chosen episode comes first even without an address, so the queue is never empty and
    // callers may use first().
    QList<Playable> queue{episode_of(series, episode)};
    bool passed = false;
    for (const QVariant& entry : series.value("episodeItems").toList()) {
        const Playable other = episode_of(series, entry.toMap());
        if (!passed) {
            // The entry that matches the chosen episode is not added again. If none matches, the
            // queue holds that episode alone; later entries without an address are left out.
            passed = other.progress_key == queue.first().progress_key;
        } else if (!other.url.isEmpty()) {
            queue.append(other);
        }
    }
    return queue;
}

bool is_playable_address(const QString& address)
{
    const std::string text = address.toStdString();
    const url::Parts parts = url::split(text);
    return parts.is_network_stream() || text.starts_with("file://") || to_path(address).is_absolute();
}

} // namespace vesko
