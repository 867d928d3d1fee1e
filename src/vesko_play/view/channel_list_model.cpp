/*
 * Lists the channels of one category by position: rows_ holds indices into channels_, and a tile
 * is built from the record when a view asks for it. New channels and a change of the adult lock go
 * through set_channels, which compares old and new rows by identity; a change of category goes
 * through replace_rows, which reuses rows by place. Both take their rows from select_from. An
 * index means nothing without its list, so rows_ and channels_ must change together.
 */
#include "vesko_play/view/channel_list_model.h"

#include "vesko_play/controllers/catalog/card_variant.h"
#include "vesko_play/controllers/catalog/catalog_controller.h"
#include "vesko_play/controllers/catalog/job_queue.h"
#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/catalog/adult_content.h"
#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/catalog/category_label.h"
#include "vesko_play/services/catalog/category_options.h"
#include "vesko_play/view/tile_list_model.h"

#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace vesko {

ChannelListModel::ChannelListModel(QObject* parent)
    : QAbstractListModel(parent), category_(to_qstring(ALL_CATEGORIES))
{}

int ChannelListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ChannelListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != TileListModel::TILE_ROLE) {
        return {};
    }
    const CatalogItem& channel = channels_[rows_[static_cast<std::size_t>(index.row())]];
    return QVariant::fromValue(tile_of(card_variant(channel)));
}

QHash<int, QByteArray> ChannelListModel::roleNames() const
{
    return {{TileListModel::TILE_ROLE, "tile"}};
}

void ChannelListModel::set_controller(QObject* controller)
{
    // The old connection goes first, or a former controller would go on replacing the channels.
    // With null or another type of object, the rows stay as they were.
    disconnect(notification_);
    controller_ = controller;
    if (auto* source = qobject_cast<CatalogController*>(controller)) {
        const auto follow = [this, source] { set_channels(source->catalog().channels); };
        notification_ = connect(source, &CatalogController::catalogoAlterado, this, follow);
        // The signal reports only later changes, so what the catalog already holds is taken now.
        follow();
    }
    Q_EMIT controllerChanged();
}

void ChannelListModel::set_category(const QString& category)
{
    // The new value is stored before the comparison, because select_from reads the member.
    if (std::exchange(category_, category) != category) {
        replace_rows(select_from(channels_));
        Q_EMIT categoryChanged();
    }
}

void ChannelListModel::set_adult_unlocked(bool unlocked)
{
    if (std::exchange(adult_unlocked_, unlocked) != unlocked) {
        set_channels(channels_);
        Q_EMIT adultUnlockedChanged();
    }
}

void ChannelListModel::set_channels(ItemList channels)
{
    std::vector<ItemIndex> rows = select_from(channels);
    // By digest, to read no record: a rare false match only keeps a row, which is redrawn below anyway.
    const auto same = [&](ItemIndex before, ItemIndex now) {
        return channels_.facts(before).identity_digest == channels.facts(now).identity_digest;
    };
    const auto head = std::ranges::mismatch(rows_, rows, same).in1 - rows_.begin();
    // Counted from the back but never into the head, so no row counts twice. From A B C D to A X Y
    // D, head and tail are both 1: rows 1 and 2 are removed, then two are inserted there.
    const auto tail =
        std::mismatch(rows_.rbegin(), rows_.rend() - head, rows.rbegin(), rows.rend() - head, same).first
        - rows_.rbegin();

    if (const auto gone = std::ssize(rows_) - head - tail; gone > 0) {
        beginRemoveRows({}, static_cast<int>(head), static_cast<int>(head + gone - 1));
        rows_.erase(rows_.begin() + head, rows_.end() - tail);
        endRemoveRows();
    }
    const auto added = std::ssize(rows) - head - tail;
    if (added > 0) {
        beginInsertRows({}, static_cast<int>(head), static_cast<int>(head + added - 1));
    }
    // After a refresh this is the last holder of the former records, which take several frames to free.
    JobQueue(*QThreadPool::globalInstance(), this).dispose(std::exchange(channels_, std::move(channels)));
    // These indices fit only the new list, so nothing may call data between the exchange above and
    // this line.
    rows_ = std::move(rows);
    if (added > 0) {
        endInsertRows();
    }
    if (head + tail > 0) {
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    }
    Q_EMIT countChanged();
}

void ChannelListModel::replace_rows(std::vector<ItemIndex> rows)
{
    // Row by row rather than by a reset: the view keeps the delegates that stay on show and only gives them
    // other channels, where a reset would make every visible card again in this one turn.
    const auto before = static_cast<int>(rows_.size());
    const auto after = static_cast<int>(rows.size());
    if (after < before) {
        // Only the difference in length is announced: from 5 rows to 3, rows 3 and 4 go and rows 0
        // to 2 are redrawn.
        beginRemoveRows({}, after, before - 1);
        rows_.resize(rows.size());
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
    }
    rows_ = std::move(rows);
    if (after > before) {
        endInsertRows();
    }
    if (const int kept = std::min(before, after); kept > 0) {
        Q_EMIT dataChanged(index(0), index(kept - 1));
    }
    if (after != before) {
        Q_EMIT countChanged();
    }
}

std::vector<ItemIndex> ChannelListModel::select_from(const ItemList& channels) const
{
    const std::string category = category_.toStdString();
    const bool all = category == ALL_CATEGORIES;
    const bool adult = is_adult_category(category);
    std::vector<ItemIndex> rows;
    if (adult && !adult_unlocked_) {
        return rows;
    }
    for (ItemIndex index = 0; index < channels.size(); ++index) {
        // An adult category takes only adult channels, and another category takes none. The facts
        // are tested first, so a record is read only for a channel that passes, and only when a
        // single category is wanted.
        if (channels.facts(index).adult == adult
            && (all || category_value(channels[index].category) == category)) {
            rows.push_back(index);
        }
    }
    return rows;
}

} // namespace vesko
