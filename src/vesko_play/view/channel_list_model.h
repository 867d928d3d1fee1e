/// The channels of one category. It holds only their positions, and makes a tile when a delegate asks for it.
#pragma once

#include "vesko_play/services/catalog/item_list.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace vesko {

/// Has the one role of `TileListModel`. Adult channels are listed only in an adult category, once unlocked.
class ChannelListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    /// The `CatalogController` whose channels are followed.
    Q_PROPERTY(QObject* controller READ controller WRITE set_controller NOTIFY controllerChanged)
    Q_PROPERTY(QString category READ category WRITE set_category NOTIFY categoryChanged)
    Q_PROPERTY(bool adultUnlocked READ adult_unlocked WRITE set_adult_unlocked NOTIFY adultUnlockedChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    explicit ChannelListModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] QObject* controller() const { return controller_; }
    [[nodiscard]] QString category() const { return category_; }
    [[nodiscard]] bool adult_unlocked() const { return adult_unlocked_; }
    void set_controller(QObject* controller);
    void set_category(const QString& category);
    void set_adult_unlocked(bool unlocked);

    /// Rows at both ends that are the same channels as before stay in place.
    void set_channels(ItemList channels);

Q_SIGNALS:
    void controllerChanged();
    void categoryChanged();
    void adultUnlockedChanged();
    void countChanged();

private:
    [[nodiscard]] std::vector<ItemIndex> select_from(const ItemList& channels) const;
    /// The rows of another selection from the same channels.
    void replace_rows(std::vector<ItemIndex> rows);

    QPointer<QObject> controller_;
    QMetaObject::Connection notification_;
    QString category_;
    bool adult_unlocked_ = false;
    ItemList channels_;
    std::vector<ItemIndex> rows_;
};

} // namespace vesko
