/*
 * Checks how loose card maps become tiles, captions, fact lines, credits and favourites. The
 * inputs hold only the keys that a case needs, so the tests also show which key wins when several
 * could supply a value. Labels are compared in Portuguese, exactly as they are shown. Nearly all
 * of it works on plain values, with no model or event loop.
 */
#include "testing/qt_testing.h"

#include "vesko_play/view/card_tile.h"
#include "vesko_play/view/cards.h"
#include "vesko_play/view/series_status.h"

#include <gtest/gtest.h>

namespace vesko::test {
namespace {

TEST(Cards, OnlyWebAddressesAreLoadedOrOpened)
{
    // Surrounding spaces are trimmed and the scheme is accepted in any case, but the address keeps
    // its spelling.
    EXPECT_EQ(tile_of({{"logoUrl", " HTTPS://covers.invalid/a.jpg "}}).cover_url,
              "HTTPS://covers.invalid/a.jpg");
    for (const char* address :
         {"null", "/etc/passwd", "file:///etc/passwd", "image://x/y", "javascript:go()"}) {
        const CardTile tile = tile_of({{"logoUrl", address}, {"backdropUrl", address}});
        // Joining the two addresses lets one comparison demand that both are empty.
        EXPECT_EQ(tile.cover_url + tile.backdrop_url, "") << address;
        EXPECT_EQ(Cards::credit({{"metadataSource", "TVmaze"}, {"metadataSourceUrl", address}}).value("link"),
                  "");
        EXPECT_FALSE(Cards::open_link(address));
    }
}

TEST(Cards, ARankingRowShowsItsCardWithoutStaleProgress)
{
    // The row wraps the catalogue card: the id comes from the inner map, the title from the outer
    // one, without "[4K]". The inner progress of 0.4 must not reach the tile.
    const CardTile tile =
        tile_of({{"rank", 3},
                 {"displayTitle", "Maré"},
                 {"contentType", "Série"},
                 {"catalogItem", QVariantMap{{"id", "s1"}, {"title", "Maré [4K]"}, {"progress", 0.4}}}});

    EXPECT_EQ(tile.number, 3);
    EXPECT_EQ(tile.content_id + tile.content_type + tile.title, "s1SérieMaré");
    EXPECT_EQ(tile.progress, 0);
}

TEST(Cards, ASeriesIsResumedAndForgottenByItsEpisode)
{
    const CardTile tile =
        tile_of({{"type", "Série"},
                 {"resumeEpisodeKey", "episode:s1:7"},
                 {"resumeEpisode", QVariantMap{{"season", 2}, {"number", 5}, {"title", "A ponte"}}}});

    // The key is that of the episode and not of the series, so resuming and forgetting act on the
    // same entry.
    EXPECT_EQ(tile.progress_key, "episode:s1:7");
    EXPECT_EQ(tile.resume_caption, "T2 E5 • A ponte");
}

TEST(Cards, FactsLeaveOutWhatIsUnknown)
{
    // A year of 0 means unknown, and this status is left out as well, so just the genre remains.
    EXPECT_EQ(Cards::facts({{"year", 0}, {"status", "Disponível"}, {"genre", "Lançamentos"}}).join('|'),
              "Lançamentos");
    // 6720 seconds are 112 minutes, or 1 h 52 min. The list of genres is joined into a single
    // fact.
    EXPECT_EQ(
        Cards::facts(
            {{"year", 2021}, {"durationSeconds", 6720}, {"contentGenres", QVariantList{"Ação", "Drama"}}})
            .join('|'),
        "2021|1 h 52 min|Ação, Drama");
    EXPECT_EQ(Cards::facts({{"seasons", 1}, {"status", "Ended"}}).join('|'), "1 temporada|Finalizada");
}

TEST(Cards, TheStatusFilterOffersEachStatusInUseOnce)
{
    // Two series share a status and the last is given none, so repeats and blanks are both
    // covered.
    std::vector<CatalogItem> series(4);
    series[0].status = series[1].status = "Running";
    series[2].status = "Cancelada";

    const QVariantList options = status_options(ItemList(series));

    ASSERT_EQ(options.size(), 3);
    // The value stays as stored, for filtering, and only the label is translated.
    EXPECT_EQ(options.back().toMap(), (QVariantMap{{"value", "Running"}, {"label", "Em exibição"}}));
}

TEST(Cards, CreditsAPublicSourceOnlyForWhatItGave)
{
    // The card grows step by step: a provider's synopsis alone earns no credit, public metadata is
    // credited as data, and a synopsis from that source changes the wording.
    QVariantMap card{{"synopsisSource", "Provedor IPTV"}};
    EXPECT_TRUE(Cards::credit(card).isEmpty());

    card.insert({{"metadataSource", "TVmaze"}, {"metadataLicense", "CC BY-SA"}});
    EXPECT_EQ(Cards::credit(card).value("source"), "Dados: TVmaze");

    card.insert("synopsisSource", "TVmaze");
    EXPECT_EQ(Cards::credit(card).value("source"), "Sinopse: TVmaze");
    EXPECT_EQ(Cards::credit(card).value("license"), "CC BY-SA");
}

TEST(Cards, TogglingAChannelLeavesTheFilmOfTheSameIdAlone)
{
    const QVariantList before{QVariantMap{{"id", "7"}, {"type", "Filme"}, {"title", "Maré"}}};
    const QVariantMap channel{{"id", "7"}, {"title", "Canal 7"}, {"category", "Abertos"}};

    // The channel has no type of its own; the toggle adds one, puts the card in front, and fills
    // its meta line from the category.
    const QVariantList added = Cards::with_favorite_toggled(before, channel);

    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added.front().toMap().value("type"), "Canal");
    EXPECT_EQ(added.front().toMap().value("meta"), "Abertos");
    // The second toggle must remove by id and type together: matching by id alone would take the
    // film "7" too.
    EXPECT_EQ(Cards::with_favorite_toggled(added, channel), before);
}

} // namespace
} // namespace vesko::test
