/// Checks a tile model's consistency for as long as it lives, and records how the model changes.
#pragma once

#include "vesko_play/view/tile_list_model.h"

#include <QAbstractItemModelTester>
#include <QStringList>

#include <utility>

namespace vesko::test {

class ModelWatch : public QObject {
public:
    explicit ModelWatch(QAbstractItemModel& model)
        : model_(model), tester_(&model, QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
        const auto range = [this](const char* verb) {
            return
                [this, verb](const QModelIndex& /*parent*/, int first, int last) { note(verb, first, last); };
        };
        connect(&model, &QAbstractItemModel::rowsInserted, this, range("insert"));
        connect(&model, &QAbstractItemModel::rowsRemoved, this, range("remove"));
        connect(&model, &QAbstractItemModel::rowsMoved, this, range("move"));
        connect(&model, &QAbstractItemModel::modelReset, this, [this] { changes_.append("reset"); });
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& first, const QModelIndex& last) {
                    note("change", first.row(), last.row());
                });
    }

    /// The changes since the last call, such as "insert 2-3, change 0-0".
    QString take_changes() { return std::exchange(changes_, {}).join(", "); }

    [[nodiscard]] CardTile tile(int row) const
    {
        return model_.index(row, 0).data(TileListModel::TILE_ROLE).value<CardTile>();
    }

    /// The ids of all rows, run together.
    [[nodiscard]] QString ids() const
    {
        QString ids;
        for (int row = 0; row < model_.rowCount(); ++row) {
            ids += tile(row).content_id;
        }
        return ids;
    }

private:
    void note(const char* verb, int first, int last)
    {
        changes_.append(QString("%1 %2-%3").arg(verb).arg(first).arg(last));
    }

    QAbstractItemModel& model_;
    QAbstractItemModelTester tester_;
    QStringList changes_;
};

} // namespace vesko::test
