/*
 * Turns the rows on show into a new list by removing, inserting, moving and altering rows, without
 * a model reset. `set_tiles` leaves the rows that open both lists with the same titles in place
 * and drops those whose titles are gone. It then gives the rest of both lists distinct keys and
 * works by key until they agree. Each change of `rows_` lies between its begin and end calls, and
 * the list of keys is changed in step with it.
 */
#include "vesko_play/view/tile_list_model.h"

#include "vesko_play/controllers/catalog/job_queue.h"

#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <iterator>
#include <utility>

namespace vesko {
namespace {

bool same_title(const CardTile& left, const CardTile& right)
{
    return left.content_id == right.content_id && left.content_type == right.content_type;
}

using Title = std::pair<QString, QString>;

Title title_of(const CardTile& tile)
{
    return {tile.content_type, tile.content_id};
}

/// A distinct key for each tile from `first` on.
QStringList keys_of(const QList<CardTile>& tiles, int first)
{
    QStringList keys;
    QHash<QString, int> seen;
    for (auto tile = tiles.begin() + first; tile != tiles.end(); ++tile) {
        // The number tells repeated titles apart: a title listed twice gets keys ending in 0 and
        // 1. The line breaks keep type and id from running together.
        const QString identity = tile->content_type + u'\n' + tile->content_id + u'\n';
        keys.append(identity + QString::number(seen[identity]++));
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
    return index.isValid() && role == TILE_ROLE ? QVariant::fromValue(rows_[index.row()]) : QVariant();
}

QHash<int, QByteArray> TileListModel::roleNames() const
{
    return {{TILE_ROLE, "tile"}};
}

int TileListModel::row_of(const QString& content_type, const QString& content_id) const
{
    const auto found = std::ranges::find(rows_, Title(content_type, content_id), title_of);
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

void TileListModel::set_tiles(const QList<CardTile>& tiles)
{
    const int count_before = rowCount();
    // Most changes append or alter a card, so the rows that kept their place are not searched for.
    const auto kept = static_cast<int>(std::ranges::mismatch(tiles, rows_, same_title).in1 - tiles.begin());
    // These rows hold the same titles as before, but their other fields may have changed.
    for (int row = 0; row < kept; ++row) {
        update_row(row, tiles[row]);
    }
    // This must come before the rows get their keys, which are matched to rows by position.
    remove_absent(kept, tiles);
    QStringList keys = keys_of(rows_, kept);
    const QStringList wanted_keys = keys_of(tiles, kept);
    remove_unwanted(kept, keys, wanted_keys);
    arrange(kept, std::move(keys), wanted_keys, tiles);
    // As many rows may have gone as came, and then the count has not changed.
    if (rowCount() != count_before) {
        Q_EMIT countChanged();
    }
}

void TileListModel::remove_absent(int first, const QList<CardTile>& wanted)
{
    QSet<Title> titles;
    for (auto tile = wanted.begin() + first; tile != wanted.end(); ++tile) {
        titles.insert(title_of(*tile));
    }
    QList<CardTile> dropped;
    // Going backwards, a removal does not shift the rows still to be looked at. With rows A B C D
    // and only A and D wanted, B and C go in one step as rows 1 to 2. The loop then passes over A,
    // which the inner loop has already found wanted.
    for (auto end = static_cast<int>(rows_.size()); end > first; --end) {
        int start = end;
        while (start > first && !titles.contains(title_of(rows_[start - 1]))) {
            --start;
        }
        if (start < end) {
            beginRemoveRows({}, start, end - 1);
            std::move(rows_.begin() + start, rows_.begin() + end, std::back_inserter(dropped));
            rows_.remove(start, end - start);
            endRemoveRows();
            end = start;
        }
    }
    if (!dropped.isEmpty()) {
        JobQueue(*QThreadPool::globalInstance(), this).dispose(std::move(dropped));
    }
}

void TileListModel::update_row(int row, const CardTile& tile)
{
    // An equal tile sends no signal, so its delegate is left alone.
    if (rows_[row] != tile) {
        rows_[row] = tile;
        Q_EMIT dataChanged(index(row), index(row));
    }
}

void TileListModel::remove_unwanted(int first, QStringList& keys, const QStringList& wanted_keys)
{
    const QSet<QString> wanted(wanted_keys.begin(), wanted_keys.end());
    // `keys[i]` belongs to row `first + i`. The titles that are gone have already been removed, so
    // what goes here is surplus copies: if a title had two rows and is wanted once, the key ending
    // in 1 goes.
    for (int end = static_cast<int>(keys.size()); end > 0; --end) {
        int start = end;
        while (start > 0 && !wanted.contains(keys[start - 1])) {
            --start;
        }
        if (start < end) {
            beginRemoveRows({}, first + start, first + end - 1);
            rows_.remove(first + start, end - start);
            keys.remove(start, end - start);
            endRemoveRows();
            end = start;
        }
    }
}

void TileListModel::arrange(int first, QStringList keys, const QStringList& wanted_keys,
                            const QList<CardTile>& wanted)
{
    const QSet<QString> present(keys.begin(), keys.end());
    // Before each round, the rows up to `first + place` already match `wanted`. With keys B C and
    // A C B wanted, A is inserted, giving A B C; C then moves from 2 to 1, giving A C B, and B is
    // in place.
    for (int place = 0; place < wanted_keys.size();) {
        int end_of_new = place;
        while (end_of_new < wanted_keys.size() && !present.contains(wanted_keys[end_of_new])) {
            ++end_of_new;
        }
        if (end_of_new > place) {
            beginInsertRows({}, first + place, first + end_of_new - 1);
            for (; place < end_of_new; ++place) {
                rows_.insert(first + place, wanted[first + place]);
                keys.insert(place, wanted_keys[place]);
            }
            endInsertRows();
            continue;
        }

        // The key is found at `place` or later, since keys are distinct and the earlier places
        // hold other ones. Rows therefore only move up, and for that `beginMoveRows` takes the
        // target row as it is.
        if (const auto from = static_cast<int>(keys.indexOf(wanted_keys[place], place)); from != place) {
            beginMoveRows({}, first + from, first + from, {}, first + place);
            rows_.move(first + from, first + place);
            keys.move(from, place);
            endMoveRows();
        }
        update_row(first + place, wanted[first + place]);
        ++place;
    }
}

} // namespace vesko
