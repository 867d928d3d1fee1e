#pragma once

/// One film, episode or channel as the player needs it, read from the catalogue's cards.

#include <QList>
#include <QString>
#include <QVariantMap>

namespace vesko {

struct Playable {
    static Playable movie(const QVariantMap& card);
    static Playable channel(const QVariantMap& card);
    /// `episode`, then the episodes of `series` that follow it.
    static QList<Playable> episodes_from(const QVariantMap& series, const QVariantMap& episode);

    QString url;
    QString title;
    QString subtitle;
    QString progress_key; ///< empty for what keeps no progress
    bool live = false;
    bool watched = false;
    double resume_position = 0; ///< in seconds; 0 once watched
};

/// True for network addresses and plain local files. The video engine's own protocols can read devices, join
/// files and run filters, so no address from a playlist may name one.
bool is_playable_address(const QString& address);

} // namespace vesko
