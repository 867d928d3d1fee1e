/// A list of tiles that takes each new version as a difference, so that views keep their delegates, their
/// pictures and their scroll position.
#pragma once

#include "vesko_play/view/card_tile.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vesko {

class TileListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    /// The only role, "tile", holds a `CardTile`.
    static constexpr int TILE_ROLE = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

protected:
    /// Tiles are told apart by type and id; repeated ones, by their order.
    void set_tiles(QList<CardTile> tiles);

private:
    struct Row {
        QString key;
        CardTile tile;
    };

    static QList<Row> keyed(QList<CardTile> tiles);
    void remove_rows_missing_from(const QList<Row>& wanted);
    void arrange_as(const QList<Row>& wanted);

    QList<Row> rows_;
};

} // namespace vesko
