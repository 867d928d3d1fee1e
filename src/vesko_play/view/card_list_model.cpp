#include "vesko_play/view/card_list_model.h"

#include "vesko_play/controllers/catalog/job_queue.h"

#include <QThreadPool>

#include <utility>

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
    if (cards.size() < entries_.size()) {
        // A grid scrolled far holds thousands of cards, which take frames to free.
        QList<Entry> kept(entries_.cbegin(), entries_.cbegin() + cards.size());
        JobQueue(*QThreadPool::globalInstance(), this).dispose(std::exchange(entries_, std::move(kept)));
    }
    entries_.resize(cards.size());
    QList<CardTile> tiles;
    tiles.reserve(cards.size());
    for (qsizetype place = 0; place < cards.size(); ++place) {
        Entry& entry = entries_[place];
        // A grid grows to thousands of cards, nearly all of them the very maps that were read last time.
        if (const QVariantMap card = cards[place].toMap(); card != entry.card) {
            entry = {card, tile_of(card)};
        }
        if (content_type_.isEmpty() || entry.tile.content_type == content_type_) {
            tiles.append(entry.tile);
        }
    }
    set_tiles(tiles);
}

} // namespace vesko
