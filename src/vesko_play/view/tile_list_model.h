/// A list of tiles that takes each new version as a difference, so that views keep their delegates, their
/// pictures and their scroll position.
#pragma once

#include "vesko_play/view/card_tile.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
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
    /// The row of the first tile of the title, or -1.
    Q_INVOKABLE int row_of(const QString& content_type, const QString& content_id) const;

Q_SIGNALS:
    void countChanged();

protected:
    /// Tiles are told apart by type and id; repeated ones, by their order.
    void set_tiles(const QList<CardTile>& tiles);

private:
    void update_row(int row, const CardTile& tile);
    /// Takes out the rows from `first` on whose titles `wanted` does not hold from there on. A new ordering
    /// or category shares few titles with the former list, which may be thousands of rows long: these need no
    /// key, and are freed on the pool.
    void remove_absent(int first, const QList<CardTile>& wanted);
    /// These two work on the rows from `first` on, whose keys are `keys`.
    void remove_unwanted(int first, QStringList& keys, const QStringList& wanted_keys);
    void arrange(int first, QStringList keys, const QStringList& wanted_keys, const QList<CardTile>& wanted);

    QList<CardTile> rows_;
};

} // namespace vesko
