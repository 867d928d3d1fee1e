#pragma once

/// Network access for the interface's images, served from disk whenever it can be.

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

namespace vesko {

/// The engine calls `create` from several threads; the managers share nothing but the folder.
class NetworkCacheFactory : public QQmlNetworkAccessManagerFactory {
public:
    explicit NetworkCacheFactory(QString folder) : folder_(std::move(folder)) {}

    QNetworkAccessManager* create(QObject* parent) override;

private:
    QString folder_;
};

} // namespace vesko
