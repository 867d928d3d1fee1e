#include "vesko_play/view/tile_list_model.h"

#include <QSet>

#include <algorithm>

namespace vesko {
namespace {

QSet<QString> keys_of(const auto& rows)
{
    QSet<QString> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows) {
        keys.insert(row.key);
    }
    return keys;
}

} // namespace

int TileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant TileListModel::data(const QModelIndex& index, int role) const
{
    return index.isValid() && role == TILE_ROLE ? QVariant::fromValue(rows_[index.row()].tile) : QVariant();
}

QHash<int, QByteArray> TileListModel::roleNames() const
{
    return {{TILE_ROLE, "tile"}};
}

void TileListModel::set_tiles(QList<CardTile> tiles)
{
    const int count_before = rowCount();
    const QList<Row> wanted = keyed(std::move(tiles));
    remove_rows_missing_from(wanted);
    arrange_as(wanted);
    if (rowCount() != count_before) {
        Q_EMIT countChanged();
    }
}

QList<TileListModel::Row> TileListModel::keyed(QList<CardTile> tiles)
{
    QList<Row> rows;
    rows.reserve(tiles.size());
    QHash<QString, int> seen;
    for (CardTile& tile : tiles) {
        QString key = tile.content_type + u'\n' + tile.content_id;
        if (const int repeats = seen[key]++; repeats > 0) {
            key += u'\n' + QString::number(repeats);
        }
        rows.append({std::move(key), std::move(tile)});
    }
    return rows;
}

void TileListModel::remove_rows_missing_from(const QList<Row>& wanted)
{
    const QSet<QString> kept = keys_of(wanted);
    for (int last = rowCount() - 1; last >= 0; --last) {
        int first = last + 1;
        while (first > 0 && !kept.contains(rows_[first - 1].key)) {
            --first;
        }
        if (first <= last) {
            beginRemoveRows({}, first, last);
            rows_.remove(first, last - first + 1);
            endRemoveRows();
            last = first;
        }
    }
}

void TileListModel::arrange_as(const QList<Row>& wanted)
{
    const QSet<QString> present = keys_of(rows_);
    for (int row = 0; row < wanted.size();) {
        int end_of_new = row;
        while (end_of_new < wanted.size() && !present.contains(wanted[end_of_new].key)) {
            ++end_of_new;
        }
        if (end_of_new > row) {
            beginInsertRows({}, row, end_of_new - 1);
            for (; row < end_of_new; ++row) {
                rows_.insert(row, wanted[row]);
            }
            endInsertRows();
            continue;
        }

        const auto found = std::ranges::find(rows_.cbegin() + row, rows_.cend(), wanted[row].key, &Row::key);
        if (const int from = static_cast<int>(found - rows_.cbegin()); from != row) {
            beginMoveRows({}, from, from, {}, row);
            rows_.move(from, row);
            endMoveRows();
        }
        if (rows_[row].tile != wanted[row].tile) {
            rows_[row].tile = wanted[row].tile;
            Q_EMIT dataChanged(index(row), index(row));
        }
        ++row;
    }
}

} // namespace vesko
