/*
 * Fetches a cover over HTTP and then again with the server stopped, to show that the network cache
 * answers from disk.
 */
#include "fakes/http_server.h"
#include "testing/qt_testing.h"
#include "testing/temp_dir.h"

#include "vesko_play/services/image_cache/network_cache.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

namespace vesko {
namespace {

TEST(ImageCache, ServesACoverFromDiskInALaterRun)
{
    const test::TempDir folder;
    test::HttpServer server([](const test::Request&) {
        return test::Reply::content("cover", "image/png").with_header("Cache-Control", "max-age=3600");
    });
    const QUrl address(QString::fromStdString(server.url("/cover.png")));
    const auto fetch = [&] {
        // The owner and the factory are new for each fetch, so only the folder links the two.
        QObject owner;
        NetworkCacheFactory factory(QString::fromStdString(folder / "new/images"));
        QNetworkReply* const reply = factory.create(&owner)->get(QNetworkRequest(address));
        EXPECT_TRUE(test::wait_until([&] { return reply->isFinished(); }));
        return reply->readAll().toStdString();
    };

    EXPECT_EQ(fetch(), "cover");
    // From here only the disk can answer, and max-age keeps the stored cover fresh for an hour.
    server.stop();
    EXPECT_EQ(fetch(), "cover");
}

} // namespace
} // namespace vesko
