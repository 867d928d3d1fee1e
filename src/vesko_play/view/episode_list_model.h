/// The episodes of one season of a series, its seasons, and the episode to watch next.
#pragma once

#include "vesko_play/view/tile_list_model.h"

#include <QVariantList>

#include <optional>

namespace vesko {

// The base is spelled in full because that is how QML tooling looks it up.
class EpisodeListModel : public vesko::TileListModel {
    Q_OBJECT
    QML_ELEMENT
    /// Every episode of the series, in order.
    Q_PROPERTY(QVariantList episodes READ episodes WRITE set_episodes NOTIFY changed)
    /// The progress key of the episode that was left unfinished last, when there is one.
    Q_PROPERTY(QString resumeKey READ resume_key WRITE set_resume_key NOTIFY changed)
    /// Maps of `value`, `label` and `count`.
    Q_PROPERTY(QVariantList seasons READ seasons NOTIFY changed)
    /// The season listed: that of `nextUp` until another is chosen.
    Q_PROPERTY(int season READ season WRITE set_season NOTIFY changed)
    /// The unfinished episode, else the one after the last watched, else the first; empty without episodes.
    Q_PROPERTY(QVariantMap nextUp READ next_up NOTIFY changed)
    Q_PROPERTY(QString nextUpLabel READ next_up_label NOTIFY changed)

public:
    using TileListModel::TileListModel;

    [[nodiscard]] QVariantList episodes() const { return episodes_; }
    [[nodiscard]] QString resume_key() const { return resume_key_; }
    [[nodiscard]] QVariantList seasons() const;
    [[nodiscard]] int season() const;
    [[nodiscard]] QVariantMap next_up() const;
    [[nodiscard]] QString next_up_label() const;
    void set_episodes(const QVariantList& episodes);
    void set_resume_key(const QString& key);
    void set_season(int season);

    /// The whole record of a listed episode.
    Q_INVOKABLE QVariantMap episode_at(int row) const;

Q_SIGNALS:
    void changed();

private:
    void refresh();

    QVariantList episodes_;
    QList<QVariantMap> listed_;
    QString resume_key_;
    std::optional<int> chosen_season_;
};

} // namespace vesko
