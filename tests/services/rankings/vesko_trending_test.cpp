/*
 * Checks the app's own ranking: which works enter it, in what order, and how a row is shown. The
 * tests build small catalogues, rank them with the fixed key "casa" and a fake clock, and compare
 * the titles in order. The clock matters because the week settles near ties and the current year
 * bounds plausible years. One test looks at duplicate_quality directly, the comparison between
 * copies of a work.
 */
#include "services/browsing/titles.h"
#include "testing/fake_clock.h"

#include "vesko_play/services/rankings/vesko_trending.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

namespace vesko::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class VeskoTrending : public ::testing::Test {
protected:
    std::vector<RankingEntry> films(const Catalog& catalog) const
    {
        return build_vesko_trending_for_type(catalog, ItemKind::Movie, "casa", clock);
    }

    // Also checks on the way that ranks run from 1 without gaps. EXPECT is used because an ASSERT
    // can't return from a function with a result.
    static Titles shown(const std::vector<RankingEntry>& entries)
    {
        Titles result;
        for (const RankingEntry& entry : entries) {
            result.push_back(entry.display_title);
            EXPECT_EQ(entry.rank, std::ssize(result));
        }
        return result;
    }

    FakeClock clock; // Wednesday, 2025-03-12
};

TEST_F(VeskoTrending, CoverAndPictureOutrankRatingAndOtherVersionsOnlyFill)
{
    const Catalog catalog = catalog_of({
        {.id = "1", .title = "Sem capa", .rating = 10.0},
        {.id = "2", .title = "Fraco", .logo_url = "c", .added_at = "9", .rating = 1.0},
        {.id = "3", .title = "Sem nota", .logo_url = "c", .added_at = "8"},
        {.id = "4", .title = "Ótimo", .logo_url = "c", .added_at = "7", .rating = 9.0},
        {.id = "5", .title = "Nítido", .logo_url = "c", .rating = 10.0},
        {.id = "6", .title = "Nítido 4K", .logo_url = "c", .rating = 1.0},
        {.id = "7", .title = "XXX 4K", .logo_url = "c"},
        {.id = "8", .title = " ", .name = "Sem título", .logo_url = "c"},
    });
    // A missing rating ranks above a rating of 1.0, and a rating of 10 doesn't make up for a
    // missing cover. "Nítido 4K" stands for its work despite the lower rating, while plain
    // "Nítido" only fills the last place. The XXX title and the blank one are left out, the latter
    // even though it has a name.
    EXPECT_THAT(shown(films(catalog)),
                ElementsAre("Nítido 4K", "Ótimo", "Sem nota", "Fraco", "Sem capa", "Nítido"));
}

TEST(DuplicateQuality, PrefersAPlayableCopyThenItsCoverThenItsRatingThenItsDate)
{
    const std::vector<EpisodeItem> episodes(1);
    // In each pair the first must win, although the second is often better in everything of lesser
    // weight. An episode counts as playable just as a stream address does. The rating of 11 is
    // still worth more than 9, so excess is capped and not thrown away.
    const std::pair<CatalogItem, CatalogItem> better_than[] = {
        {{.stream_url = "u"}, {.logo_url = "c", .added_at = "9", .rating = 10.0}},
        {{.episode_items = episodes}, {.logo_url = "c"}},
        {{.logo_url = "c", .stream_url = "u"}, {.stream_url = "u", .added_at = "9", .rating = 10.0}},
        {{.stream_url = "u", .rating = 8.0}, {.stream_url = "u", .added_at = "9", .rating = 7.0}},
        {{.stream_url = "u", .rating = 11.0}, {.stream_url = "u", .rating = 9.0}},
        {{.stream_url = "u", .added_at = "2025-03-02T10:00:00"},
         {.stream_url = "u", .added_at = "2025-03-01"}},
    };
    for (std::size_t pair = 0; pair < std::size(better_than); ++pair) {
        const Catalog catalog = catalog_of({better_than[pair].first, better_than[pair].second});
        const ItemList& items = catalog.list(ItemKind::Movie);
        EXPECT_GT(duplicate_quality(items, 0), duplicate_quality(items, 1)) << "pair " << pair;
    }
    // Both ratings count as 10, so neither copy is better.
    const Catalog clamped = catalog_of({{.rating = 14.0}, {.rating = 10.0}});
    EXPECT_EQ(duplicate_quality(clamped.list(ItemKind::Movie), 0),
              duplicate_quality(clamped.list(ItemKind::Movie), 1));
}

TEST_F(VeskoTrending, OnlyTheEightyNewestCompete)
{
    std::vector<CatalogItem> movies = numbered_works(81, {.rating = 0.1});
    // Index 79 is the 80th work and the last to compete; index 80 has the same rating but comes
    // one place too late.
    movies[79].rating = movies[80].rating = 10.0;

    const Titles list = shown(films(catalog_of(movies)));
    ASSERT_EQ(list.size(), 10U);
    EXPECT_EQ(list.front(), "Obra 179");
    EXPECT_THAT(list, Not(Contains("Obra 180")));
}

TEST_F(VeskoTrending, TheTieBreakHoldsAllWeekAndIsDrawnAgainOnMonday)
{
    // The better rating all but makes up for the lesser recency.
    const Catalog catalog =
        catalog_of({{.id = "a", .title = "A", .rating = 5.0}, {.id = "b", .title = "B", .rating = 8.696}});
    const Titles on_wednesday = shown(films(catalog));
    // Wednesday plus three days is Saturday, still the same week.
    clock.advance(std::chrono::days(3));
    EXPECT_EQ(shown(films(catalog)), on_wednesday);
    EXPECT_THAT(on_wednesday, ElementsAre("B", "A"));

    // Three more days lead to Tuesday, past the Monday on which the draw changes.
    clock.advance(std::chrono::days(3));
    EXPECT_THAT(shown(films(catalog)), ElementsAre("A", "B"));
}

TEST_F(VeskoTrending, ARowShowsTheTitleWithoutAPlausibleYearAndItsTags)
{
    const auto rows =
        films(catalog_of({{.title = " Duna   (2027) [4K] [DUAL]", .logo_url = "c", .rating = 11.0}}));
    // The week is the Monday before the clock's Wednesday, and the rating of 11 is shown as 10.
    EXPECT_EQ(ranking_entry_to_json(rows.at(0)), (Json{{"rank", 1},
                                                       {"title", "Duna"},
                                                       {"displayTitle", "Duna"},
                                                       {"week", "2025-03-10"},
                                                       {"contentType", "Filme"},
                                                       {"available", true},
                                                       {"logoUrl", "c"},
                                                       {"rating", 10.0},
                                                       {"source", "Vesko"}}));

    // With the clock in 2025, 2027 was still taken for a year, but 2028 and 1887 are kept as part
    // of the title. The bare 4K after the second year also keeps that title whole.
    for (const char* whole : {"Duna (2028)", "Duna (2021) 4K", "Metropolis (1887)"}) {
        EXPECT_THAT(shown(films(catalog_of({{.title = whole}}))), ElementsAre(whole));
    }
    // A channel ranking is refused even for an empty catalogue.
    EXPECT_THROW(std::ignore = build_vesko_trending_for_type({}, ItemKind::Channel, "casa", clock),
                 std::invalid_argument);
}

TEST_F(VeskoTrending, TheCombinedListAlternatesAndLeavesRepeatedWorksOut)
{
    const Catalog catalog =
        catalog_of({{.title = "Obra 100 4K"}, {.title = "Obra 100"}, {.title = "Outro"}}, numbered_works(12));

    // Movies and series take turns: "Obra 100 4K", the series "Obra 100", "Outro", "Obra 101". The
    // movie "Obra 100" comes next but is another version of a work already listed, so it is
    // skipped and series fill the rest up to ten.
    EXPECT_THAT(shown(build_vesko_trending(catalog, "casa", clock)),
                ElementsAre("Obra 100 4K", "Obra 100", "Outro", "Obra 101", "Obra 102", "Obra 103",
                            "Obra 104", "Obra 105", "Obra 106", "Obra 107"));
}

} // namespace
} // namespace vesko::test
