/// What a delegate shows of a card: a handful of values, so that no view holds whole records.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace vesko {

struct CardTile {
    Q_GADGET
    Q_PROPERTY(QString contentId MEMBER content_id CONSTANT)
    Q_PROPERTY(QString contentType MEMBER content_type CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString caption MEMBER caption CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(QString badge MEMBER badge CONSTANT)
    Q_PROPERTY(QString rating MEMBER rating CONSTANT)
    Q_PROPERTY(QString coverUrl MEMBER cover_url CONSTANT)
    Q_PROPERTY(QString backdropUrl MEMBER backdrop_url CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor shade MEMBER shade CONSTANT)
    Q_PROPERTY(QString progressKey MEMBER progress_key CONSTANT)
    Q_PROPERTY(QString resumeCaption MEMBER resume_caption CONSTANT)
    Q_PROPERTY(double progress MEMBER progress CONSTANT)
    Q_PROPERTY(bool watched MEMBER watched CONSTANT)
    Q_PROPERTY(bool adult MEMBER adult CONSTANT)
    Q_PROPERTY(int number MEMBER number CONSTANT)

public:
    QString content_id;
    QString content_type; ///< "Filme", "Série" or "Canal"; empty for an episode.
    QString title;
    QString caption;
    QString description;  ///< Episodes only.
    QString badge;        ///< The quality label; empty when the card's badge says nothing but its kind.
    QString rating;       ///< "7,8", or empty.
    QString cover_url;    ///< An http(s) address, or empty.
    QString backdrop_url; ///< Likewise.
    QColor accent;
    QColor shade;
    QString progress_key; ///< For a series being watched, that of the episode to resume.
    QString resume_caption;
    double progress = 0;
    bool watched = false;
    bool adult = false;
    int number = 0; ///< The place in a ranking, or the number of an episode.

    friend bool operator==(const CardTile&, const CardTile&) = default;
};

/// The tile of a film, series or channel card, a favourite, a resume card or a ranking row.
[[nodiscard]] CardTile tile_of(const QVariantMap& card);

[[nodiscard]] CardTile episode_tile_of(const QVariantMap& episode);

/// "T2 E5", or "T2" for an episode without a number.
[[nodiscard]] QString episode_label(const QVariantMap& episode);

/// `address`, trimmed, when it is an http(s) address; otherwise empty.
[[nodiscard]] QString web_address(const QString& address);

} // namespace vesko
