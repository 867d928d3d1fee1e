/// What the screens need to work out from a card.
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vesko {

class Cards : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    /// The card's `CardTile`.
    Q_INVOKABLE static QVariant tile(const QVariantMap& card);

    /// The short facts shown under a title: year, length, status and genres, as far as they are known.
    Q_INVOKABLE static QStringList facts(const QVariantMap& card);

    /// The `source`, `license` and `link` to credit for public data on the card; empty when it holds none.
    Q_INVOKABLE static QVariantMap credit(const QVariantMap& card);

    /// `favorites` without the card when it is among them, otherwise with it in front.
    Q_INVOKABLE static QVariantList with_favorite_toggled(QVariantList favorites, const QVariantMap& card);

    /// The `status_options` of the series of a `CatalogController`.
    Q_INVOKABLE static QVariantList series_statuses(QObject* controller);

    /// Hands an http(s) address to the browser; refuses anything else.
    Q_INVOKABLE static bool open_link(const QString& address);
};

} // namespace vesko
