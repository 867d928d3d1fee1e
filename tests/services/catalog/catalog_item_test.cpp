/*
 * Pins how catalogue items are stored, read from JSON, merged and normalised. A field can be
 * absent, present but empty, or filled, and most of the item tests turn on that difference, since
 * it decides both equality and which keys are written. The helper tests fix exact results for
 * identifiers, text forms, years and numbers. The episode tests pass JSON through the item reader
 * and then through normalisation, so they cover both steps together.
 */
#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/catalog/episode_list.h"
#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/catalog/item_json.h"
#include "vesko_play/support/json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace vesko::test {
namespace {

using ::testing::ElementsAre;

TEST(SharedText, KeepsTextsOfEveryLengthAndTellsEmptyFromAbsent)
{
    // The explicit length of 18 bytes is needed because the literal contains a zero byte, at which
    // a plain construction would stop after 6.
    const std::string source("ação\0 e aventura", 18);
    for (std::size_t size = 0; size <= source.size(); ++size) {
        SharedText original = source.substr(0, size);
        const SharedText copy = original;
        // Reassigning the original after the copy shows that the two do not influence each other.
        // The sizes also cut through the middle of "ç" and "ã", so the text is handled as bytes.
        original = "outro texto";
        EXPECT_EQ(copy.view(), source.substr(0, size));
        EXPECT_EQ(copy.empty(), size == 0);
        EXPECT_TRUE(copy.has_value());
    }
    EXPECT_FALSE(SharedText().has_value());
    // Absent compares equal to empty text here, so only has_value tells them apart.
    EXPECT_EQ(SharedText(), "");
}

TEST(CatalogItem, JsonKeepsExactlyTheKeysPresentAndUnknownOnes)
{
    // The output must match this text byte for byte. Zero, "", false and [] are therefore written
    // back because their keys were present, while a field such as cast, which was not, stays out.
    // The null under the unknown "hint" survives too.
    const std::string text =
        R"({"id":"s","title":"Série","year":0,"rating":8.0,"plot":"","episodeItems":[{"number":1,"season":0,)"
        R"("streamUrl":"http://x/1","hint":null}],"seasonNumbers":[0],"detailsLoaded":false,"contentGenres":[],)"
        R"("quality":"4K","nested":{"a":[1]}})";
    const CatalogItem item = item_from_json(Json::parse(text));

    EXPECT_EQ(dump_json(item_to_json(item)), text);
    EXPECT_EQ(item.episode_items[0].stream_url, "http://x/1");
    EXPECT_EQ(item.extra.text("quality"), "4K");
    EXPECT_FALSE(item.cast.has_value());
}

TEST(CatalogItem, ValuesOfAnotherTypeAreReadAsTheirFieldsType)
{
    const CatalogItem item = item_from_json(Json::parse(
        R"({"title":1917,"year":"2019","rating":"nan","plot":null,"contentGenres":"Drama","episodeItems":[3,{}]})"));

    // A value that can be converted is: 1917 becomes "1917" and "2019" becomes 2019. "nan" gives
    // 0.0 and null gives "". A list field holding plain text loses its key, and the episode 3 is
    // dropped because it is not an object.
    EXPECT_EQ(dump_json(item_to_json(item)),
              R"({"title":"1917","year":2019,"rating":0.0,"plot":"","episodeItems":[{}]})");
}

TEST(CatalogItem, ACopyIsEqualUntilItChangesAndNeverChangesItsOriginal)
{
    const SeriesItem original{.title = "Série", .episode_items = {EpisodeItem{.title = "Piloto"}}};
    SeriesItem copy = original;
    EXPECT_EQ(copy, original);

    // Writing goes through edit(), while reading uses the list directly. The change must stay in
    // this copy even though both items started with the same episodes.
    copy.episode_items.edit().front().title = "Outro";
    EXPECT_NE(copy, original);
    EXPECT_EQ(original.episode_items[0].title, "Piloto");

    EXPECT_NE(CatalogItem{.plot = ""}, CatalogItem{});
}

TEST(CatalogItem, MergingTakesOnlyValuesThatAreNotEmpty)
{
    const MovieItem film{
        .title = "Duna", .year = 2021, .rating = 8.0, .plot = "Antiga", .details_loaded = true};
    const MovieDetails details{.title = "",
                               .year = 0,
                               .rating = 8.5,
                               .plot = "Nova",
                               .cast = " ",
                               .director = "",
                               .details_loaded = false};

    // The empty title, the year 0 and the false flag leave the film's values alone, whereas a cast
    // of one space counts as a value and is taken. The director stays absent instead of becoming
    // empty, which the comparison would notice.
    EXPECT_EQ(merge_non_empty(film, details), (MovieItem{.title = "Duna",
                                                         .year = 2021,
                                                         .rating = 8.5,
                                                         .plot = "Nova",
                                                         .cast = " ",
                                                         .details_loaded = true}));
}

TEST(ItemHelpers, IdentifiersColoursAndFingerprintsNeverChange)
{
    // The suffix comes from the identifier, or from the title when there is none, so both lines
    // with "123" end in 40bd0015. The readable middle comes from the title, with "item" standing
    // in for an empty one. If a result changed, identifiers made earlier would no longer match new
    // ones.
    EXPECT_EQ(stable_identifier("movie", "123", "Matrix (1999)"), "movie-matrix-1999-40bd0015");
    EXPECT_EQ(stable_identifier("movie", "", "123"), "movie-123-40bd0015");
    EXPECT_EQ(stable_identifier("series", "", ""), "series-item-8c45d090");
    EXPECT_EQ(visual_identity("123"), (ColorPair{"#841426", "#22080D"}));
    EXPECT_EQ(source_fingerprint("m3u", "abc"),
              "c22c6cde4a5c688d90140012496ad76f90f41c616a7a9c54744a61df0c8ac425");
}

TEST(ItemHelpers, ComparisonFormsDropAccentsAndCase)
{
    // Runs of blanks, including the tab and the no-break space, shrink to one and vanish at the
    // ends. "ß" and the ligature "ﬁ" become two letters, and the colon stays.
    EXPECT_EQ(normalize_text(" Ação \t\u00A0e AVENTURA: Straße ﬁ "), "acao e aventura: strasse fi");
    EXPECT_EQ(slugify("«Ação & Aventura!»"), "acao-aventura");
    // Cyrillic letters leave nothing for a slug, so the fallback "item" is returned.
    EXPECT_EQ(slugify("Брат"), "item");
}

TEST(ItemHelpers, ABracketedYearAtTheEndWinsOverAFreeOne)
{
    // The square tags after the year do not stop it from counting as the one at the end.
    EXPECT_EQ(extract_year({"1984 (2021) [4K] [Dublado]"}), 2021);
    // A bracketed year in a later text beats a free one in an earlier text; with no bracketed
    // year, the first text that has a free one decides.
    EXPECT_EQ(extract_year({"Filme 2049", "Título (1982)"}), 1982);
    EXPECT_EQ(extract_year({"", "2001 Uma Odisseia", "1968-04-02"}), 2001);
    // 2100 and 1799 fall outside the accepted range, and 2020 is attached to a letter.
    EXPECT_EQ(extract_year({"X (2100)", "1799", "a2020"}), 0);
}

TEST(ItemHelpers, WhatIsNoFiniteNumberGivesTheDefault)
{
    EXPECT_EQ(number_or_default(" 7.5 "), 7.5);
    EXPECT_EQ(number_or_default(8), 8.0);
    // The default of 1.0 sets a refused value apart from one read as zero. "1e999" is well formed
    // but too large for a double.
    for (const Json& value : Json{"7,5", "", "nan", "-inf", "1e999", nullptr, Json::array({1})}) {
        EXPECT_EQ(number_or_default(value, 1.0), 1.0) << value;
    }
    EXPECT_EQ(Number(std::numeric_limits<double>::infinity()).value(), 0.0);
}

// Normalises a series in place and returns the titles in their new order, which lets a test name
// the surviving variants. It also checks that the episode count was updated to match the list.
std::vector<std::string> normalized_titles(std::string_view episodes)
{
    SeriesItem series = item_from_json({{"episodeItems", Json::parse(episodes)}});
    normalize_series_episodes(series);
    std::vector<std::string> titles;
    for (const EpisodeItem& episode : series.episode_items) {
        titles.push_back(episode.title.str());
    }
    EXPECT_EQ(series.episodes, std::ssize(titles));
    return titles;
}

TEST(EpisodeList, KeepsTheBestVariantOfEachEpisodeInOrder)
{
    // Variants share a season and a number, and a missing season means 1. A stream address
    // outweighs a duration ("playable"), a duration outweighs a logo ("longer"), a logo outweighs
    // nothing ("pictured"), and between equals the first stays.
    EXPECT_THAT(normalized_titles(R"([
        {"season":2,"number":1,"title":"first of equals"}, {"season":2,"number":1,"title":"x"},
        {"number":3,"streamUrl":"u","title":"x"}, {"number":3,"streamUrl":"u","logoUrl":"null","title":"pictured"},
        {"number":2,"streamUrl":"u","logoUrl":"l","title":"x"},
        {"number":2,"streamUrl":"u","durationSeconds":"2700","title":"longer"},
        {"number":1,"durationSeconds":9,"title":"x"}, {"season":1,"number":1,"streamUrl":"u","title":"playable"}])"),
                ElementsAre("playable", "longer", "pictured", "first of equals"));
}

TEST(EpisodeList, EpisodesWithoutANumberMergeOnlyByTheirId)
{
    // The identifiers 123 and "123" are the same, so those two merge in the place of the first,
    // while "a" and "b" have none and both stay. An empty season still hides seasonNumber 5:
    // "special" sorts ahead of season 1 instead of after season 2.
    EXPECT_THAT(normalized_titles(R"([
        {"seasonNumber":2,"episodeNumber":"1","title":"other keys"}, {"number":1,"title":"one"},
        {"id":123,"title":"x"}, {"title":"a"}, {"title":"b"}, {"id":"123","streamUrl":"u","title":"by id"},
        {"season":"","seasonNumber":5,"number":9,"title":"special"}])"),
                ElementsAre("special", "by id", "a", "b", "one", "other keys"));
}

TEST(EpisodeList, AnEmptyListKeepsTheProvidersCount)
{
    // Without this exception an empty list would turn the stated 12 episodes into 0.
    SeriesItem series{.episode_items = std::vector<EpisodeItem>{}, .episodes = 12};
    const SeriesItem before = series;
    normalize_series_episodes(series);
    EXPECT_EQ(series, before);
}

} // namespace
} // namespace vesko::test
