/*
 * Loads a scaled-down reference catalogue from a fake Xtream server through the catalogue service
 * and checks its size and film order.
 */
#include "fakes/reference_catalog.h"
#include "fakes/xtream_server.h"

#include "vesko_play/services/providers/catalog_service.h"
#include "vesko_play/support/clock.h"

#include <gtest/gtest.h>

namespace vesko::test {
namespace {

TEST(ReferenceCatalog, ListsAdaptedOnSeveralThreadsKeepEveryRecordInTheServersOrder)
{
    XtreamServer server;
    server.serve(reference_catalog({.scale = 0.03}));
    const HttpClient http;
    const Clock clock;
    const CatalogBundle bundle =
        CatalogService(http, clock).load_xtream(server.url(), XtreamServer::USERNAME, XtreamServer::PASSWORD);

    EXPECT_EQ(bundle.total_items(), 4500U);
    // The ids must run 1, 2, 3 and so on, so a lost or swapped film fails at its place.
    for (int id = 0; const MovieItem& movie : bundle.movies) {
        ASSERT_EQ(movie.provider_id.str(), std::to_string(++id));
    }
}

} // namespace
} // namespace vesko::test
