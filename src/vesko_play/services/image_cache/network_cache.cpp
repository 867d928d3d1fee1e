/*
 * Gives the QML engine a network manager that asks for cached copies first, drops stalled
 * transfers and keeps what it loads in a bounded disk cache.
 */
#include "vesko_play/services/image_cache/network_cache.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkRequest>

namespace vesko {
namespace {

// The product, 536,870,912, still fits the `int` in which it is computed; 2048 << 20 would not.
constexpr qint64 IMAGE_CACHE_SIZE_BYTES = 512 << 20;
constexpr int IMAGE_TRANSFER_TIMEOUT_MS = 15'000;

class CachedNetworkAccessManager : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoing_data) override
    {
        QNetworkRequest cached = request;
        // A stored copy is used even when it has expired, so an image changed under the same
        // address may go on showing its former state.
        cached.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        cached.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
        return QNetworkAccessManager::createRequest(operation, cached, outgoing_data);
    }
};

} // namespace

QNetworkAccessManager* NetworkCacheFactory::create(QObject* parent)
{
    auto* const manager = new CachedNetworkAccessManager(parent);
    manager->setTransferTimeout(IMAGE_TRANSFER_TIMEOUT_MS);

    // The cache creates its folder; where it cannot, images still load, uncached.
    auto* const cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(folder_);
    cache->setMaximumCacheSize(IMAGE_CACHE_SIZE_BYTES);
    manager->setCache(cache);
    return manager;
}

} // namespace vesko
