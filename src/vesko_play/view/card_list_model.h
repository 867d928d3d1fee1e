/// The tiles of a list of cards.
#pragma once

#include "vesko_play/view/tile_list_model.h"

#include <QMetaProperty>
#include <QPointer>
#include <QVariantList>

namespace vesko {

/// Follows the list property of `source` that `sourceProperty` names. The list is read in C++: a binding
/// would turn every card into a script object each time one of them changed.
// The base is spelled in full because that is how QML tooling looks it up.
class CardListModel : public vesko::TileListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* source READ source WRITE set_source NOTIFY sourceChanged)
    Q_PROPERTY(QString sourceProperty READ source_property WRITE set_source_property NOTIFY sourceChanged)
    /// When not empty, only the cards of this type are listed.
    Q_PROPERTY(QString contentType READ content_type WRITE set_content_type NOTIFY contentTypeChanged)

public:
    using TileListModel::TileListModel;

    [[nodiscard]] QObject* source() const { return source_; }
    [[nodiscard]] QString source_property() const { return source_property_; }
    [[nodiscard]] QString content_type() const { return content_type_; }
    void set_source(QObject* source);
    void set_source_property(const QString& name);
    void set_content_type(const QString& type);

Q_SIGNALS:
    void sourceChanged();
    void contentTypeChanged();

private Q_SLOTS:
    void refresh();

private:
    struct Entry {
        QVariantMap card;
        CardTile tile;
    };

    void follow_source();

    QPointer<QObject> source_;
    QString source_property_;
    QString content_type_;
    QList<Entry> entries_;
    QMetaProperty followed_;
    QMetaObject::Connection notification_;
};

} // namespace vesko
