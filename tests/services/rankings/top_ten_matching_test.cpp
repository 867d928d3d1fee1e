/*
 * Checks how cruzar_top_10_com_catalogo pairs ranking records with films of the catalogue and
 * numbers the rows it returns. The first test passes one record at a time and compares the index
 * of the film found, or its absence. The second passes a long ranking to see the limits and the
 * renumbering.
 */
#include "services/browsing/titles.h"
#include "testing/fake_clock.h"

#include "vesko_play/services/rankings/top_ten_matching.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace vesko::test {
namespace {

TEST(TopTenMatching, FindsAFilmByTitleOrSureTranslationWhenTheYearsAgree)
{
    const ItemList films({
        {.id = "0", .title = "01 - Duna (2021) [4K]", .logo_url = "c", .year = 5400},
        {.id = "1", .title = "Duna (2021)", .stream_url = "s"},
        {.id = "2", .title = "Duna", .stream_url = "s", .year = 1984},
        {.id = "3", .title = "A Última Casa", .year = 2020},
        {.id = "4", .title = "Entre Dois Mundos"},
        {.id = "5", .title = "Boa Sorte"},
        {.id = "6", .title = "Boa Sorte [4K]"},
        {.id = "7", .title = "Noite", .genre = "XXX"},
        {.id = "8", .title = "Parasita", .original_title = "Gisaengchung"},
        {.id = "9", .title = "Брат"},
    });
    // Years may differ by one: 2022 finds the 2021 film and 1985 the 1984 one, but 2019 finds
    // neither. Each localized candidate is tried with its own year, so 2000 fails and 1984 leads
    // to film 2. A translated title asks for more: "The Last House" finds film 3 with the year
    // 2019 and nothing without a year. The Korean title must not match the Cyrillic one, as it
    // would if both were reduced to empty text and compared.
    const std::pair<WeeklyTopTenRecord, std::optional<ItemIndex>> cases[] = {
        {{.title = "DUNA!", .year = 2022}, 1},
        {{.title = "Dune", .aliases = Titles{"Duna"}, .year = 1985}, 2},
        {{.title = "Duna", .year = 2019}, std::nullopt},
        {{.title = "Dune",
          .localized_candidates = {{.aliases = {"Duna"}, .year = 2000}, {.aliases = {"Duna"}, .year = 1984}}},
         2},
        {{.title = "Gisaengchung", .year = 2019}, 8},
        {{.title = "The Last House", .year = 2019}, 3},
        {{.title = "The Last House"}, std::nullopt},
        {{.title = "The Last House Standing", .year = 2020}, std::nullopt},
        {{.title = "Between Two Worlds"}, 4},
        {{.title = "Good Luck", .year = 2020}, std::nullopt},
        {{.title = "Boa Sorte"}, 5},
        {{.title = "Noite"}, std::nullopt},
        {{.title = "기생충"}, std::nullopt},
    };
    for (const auto& [record, film] : cases) {
        const auto rows = cruzar_top_10_com_catalogo({&record, 1}, films, FakeClock());
        // No row means no match, which is compared as nullopt.
        EXPECT_EQ(rows.empty() ? std::nullopt : std::optional(rows.front().film), film) << record.title;
    }
}

TEST(TopTenMatching, NumbersTenRowsWithoutGapsOutOfTheFirstTwentyRecords)
{
    WeeklyTopTen ranking;
    std::vector<CatalogItem> films;
    for (int rank = 1; rank <= 25; ++rank) {
        ranking.push_back({.rank = rank, .title = "obra " + std::to_string(rank)});
        films.push_back({.title = "Obra " + std::to_string(rank) + " (2020) [L]"});
    }
    // Removes "Obra 3", so the record ranked 4 has to move up to row 3 while its own rank stays 4.
    films.erase(films.begin() + 2);

    const auto rows = cruzar_top_10_com_catalogo(ranking, ItemList(films), FakeClock());
    ASSERT_EQ(rows.size(), 10U);
    EXPECT_EQ(std::tie(rows[2].rank, rows[2].record.rank, rows[2].display_title), std::tuple(3, 4, "Obra 4"));
    // The only film belongs to record 21, one past the twenty that are considered.
    EXPECT_TRUE(cruzar_top_10_com_catalogo(ranking, ItemList({{.title = "Obra 21"}}), FakeClock()).empty());
}

} // namespace
} // namespace vesko::test
