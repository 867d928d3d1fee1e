#include "vesko_play/view/card_list_model.h"

namespace vesko {

void CardListModel::set_source(QObject* source)
{
    source_ = source;
    follow_source();
}

void CardListModel::set_source_property(const QString& name)
{
    source_property_ = name;
    follow_source();
}

void CardListModel::set_content_type(const QString& type)
{
    content_type_ = type;
    refresh();
    Q_EMIT contentTypeChanged();
}

void CardListModel::follow_source()
{
    disconnect(notification_);
    followed_ = {};
    if (source_) {
        const QMetaObject* type = source_->metaObject();
        followed_ = type->property(type->indexOfProperty(source_property_.toUtf8().constData()));
    }
    if (followed_.hasNotifySignal()) {
        const QMetaMethod slot = staticMetaObject.method(staticMetaObject.indexOfSlot("refresh()"));
        notification_ = connect(source_, followed_.notifySignal(), this, slot);
    }
    refresh();
    Q_EMIT sourceChanged();
}

void CardListModel::refresh()
{
    const QVariantList cards = followed_.read(source_).toList();
    QList<CardTile> tiles;
    tiles.reserve(cards.size());
    for (const QVariant& card : cards) {
        CardTile tile = tile_of(card.toMap());
        if (content_type_.isEmpty() || tile.content_type == content_type_) {
            tiles.append(std::move(tile));
        }
    }
    set_tiles(std::move(tiles));
}

} // namespace vesko
