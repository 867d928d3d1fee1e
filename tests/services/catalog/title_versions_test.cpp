/*
 * Checks how a catalogue title is reduced to an identity of kind, folded title and year, and how
 * items that share one are organized into a representative and its other versions. The first three
 * tests call the identity and the priority directly, while the last two go through the helper,
 * which turns items into version facts first. Results are positions in the item list, so their
 * order is part of what is expected.
 */
#include "vesko_play/services/catalog/title_versions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vesko::test {
namespace {

using ::testing::ElementsAre;

OrganizedVersions<std::uint32_t> organize(const std::vector<CatalogItem>& items,
                                          KeepVersion keep = KeepVersion::Best)
{
    std::vector<VersionFacts> versions;
    std::ranges::transform(items, std::back_inserter(versions), version_facts);
    return organize_version_indexes(versions, keep);
}

TEST(TitleVersions, OnlyTrailingTagsAndOneYearArePeeledOffATitle)
{
    // In the first case "Dublado", the year and "4K" come off the end one after another, leaving
    // "filme". Two different years leave the earlier one in the title, while the same year twice
    // goes altogether. A tag at the front stays.
    const std::tuple<std::string_view, std::string_view, std::optional<int>> cases[] = {
        {"Filme 4K (2019) Dublado", "filme", 2019},
        {"Coração\u00A0 Valente – [legendado] | (L) web-dl ", "coracao valente", std::nullopt},
        {"Ação ação ação ação [HDR10+]", "acao acao acao acao", std::nullopt},
        {"Filme (1990) (2019)", "filme 1990", 2019},
        {"Filme (2019) (2019)", "filme", 2019},
        {"[4K] Filme", "4k filme", std::nullopt},
        {"IndividuaisDual", "individuaisdual", std::nullopt},
        {"(2019)", "", 2019},
        {"Брат", "", std::nullopt},
        // Of another script the fold would keep the digits alone, which other names of them share.
        {"Бета 2", "", std::nullopt},
        {"Гамма 2 (2019) [HD]", "", 2019},
        {"NHK ワールド 2", "nhk 2", std::nullopt},
        {"2046 ★", "2046", std::nullopt},
        {"1917 (2019)", "1917", 2019},
    };
    for (const auto& [raw, title, year] : cases) {
        // The kind is folded less than the title: it loses its capital but keeps its accent, so
        // "Série" gives "série".
        EXPECT_EQ(title_identity({.name = raw, .type = "Série"}),
                  (TitleIdentity{"série", std::string(title), year}))
            << raw;
    }
}

TEST(TitleVersions, PriorityPrefersACoverThenAProperCopyThenDubbingThen4K)
{
    // Each item loses to the one above by one rule. "Its 14k" is no 4K copy, "Filme UHD" is one
    // but is subtitled by its genre, the 4K badge does not save "TS", and a logo of " N/A " counts
    // as no cover.
    const std::vector<CatalogItem> best_first{
        {.title = "Its", .logo_url = "c", .provider_category = "Filmes 4K"},
        {.title = "Its 14k", .logo_url = "c"},
        {.title = "Filme UHD", .logo_url = "c", .genre = "Filmes Legendados"},
        {.title = "Filme ( leg )", .logo_url = "c"},
        {.title = "Filme - TS", .badge = "4K", .logo_url = "c"},
        {.title = "Filme 4K", .logo_url = " N/A "},
    };
    for (std::size_t index = 1; index < best_first.size(); ++index) {
        EXPECT_GT(version_priority(best_first[index - 1]), version_priority(best_first[index])) << index;
    }
}

TEST(TitleVersions, ACinemaCopyIsMarkedOnlyByAWordOfItsOwnInAnyScript)
{
    // The letter after "Cam" in "Camões" is outside ASCII and must still count as part of the
    // word, whereas an underscore, a bracket or an en dash ends one.
    const std::pair<std::string_view, bool> cases[] = {
        {"Camões", false},      {"Os Lusíadas de Camões", false},
        {"Scrúpulos", false},   {"Tsé-Tsé", false},
        {"Жcam", false},        {"Its", false},
        {"Camões - CAM", true}, {"Ação TS", true},
        {"Filme_HDCAM", true},  {"Filme (camrip)", true},
        {"Filme–scr", true},
    };
    for (const auto& [title, cinema_copy] : cases) {
        EXPECT_EQ(version_priority({.title = title}).not_cinema_copy, !cinema_copy) << title;
    }
}

TEST(TitleVersions, TheBestVersionTakesThePlaceWhereItsWorkFirstOccurs)
{
    const std::vector<CatalogItem> items{{.title = "A - Dublado"},
                                         {.title = "B"},
                                         {.title = "A (2019) [4K]"},
                                         {.title = "B HD"},
                                         {.title = "a [L]"}};

    // The items 0, 2 and 4 are one work and 1 and 3 another. The 4K copy at 2 wins and is listed
    // first, because its work began at 0. Items 1 and 3 rank equal, so the earlier stays.
    EXPECT_THAT(organize(items).representatives, ElementsAre(2, 1));
    EXPECT_THAT(organize(items).other_versions, ElementsAre(0, 3, 4));
    EXPECT_THAT(organize(items, KeepVersion::First).representatives, ElementsAre(0, 1));
    EXPECT_THAT(organize({}).representatives, ElementsAre());
}

TEST(TitleVersions, RemakesOtherKindsAndUntitledItemsStayApart)
{
    const auto organized = organize({{.title = "F (1990)"},
                                     {.title = "F"},
                                     {.title = "F (2019)"},
                                     {.title = "F (2019) HD"},
                                     {.title = "F HD"},
                                     {.title = "F (1990) HD"},
                                     {.title = "F", .type = "Série"},
                                     {.title = "[4K]"},
                                     {.title = "[4K]"}});

    // With two years known, an "F" without one could be either film, so 1 and 4 form a group of
    // their own beside 0 with 5 and 2 with 3. Items 7 and 8 have no title left to share, and
    // neither absorbs the other.
    EXPECT_THAT(organized.representatives, ElementsAre(0, 1, 2, 6, 7, 8));
    EXPECT_THAT(organized.other_versions, ElementsAre(3, 4, 5));
}

} // namespace
} // namespace vesko::test
