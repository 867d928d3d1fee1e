/*
 * Pins the arithmetic that decides whether a found title is the wanted one. Titles are normalised,
 * compared for similarity, scored together with the year, and the scored candidates then compete
 * in choose_candidate.
 */
#include "vesko_play/services/metadata/matching.h"

#include <gtest/gtest.h>

namespace vesko::test {
namespace {

using namespace metadata;
using Titles = std::vector<std::string>;

TEST(TitleMatching, TheCacheKeyIgnoresAccentsCaseAndPunctuation)
{
    EXPECT_EQ(normalize_title("  O Poderoso Chefão: Parte II "), "o poderoso chefao parte ii");
    EXPECT_EQ(normalize_title("Amélie – ﬁlm ² Straße"), "amelie film 2 strasse");
    // A title with no Latin letters or digits leaves an empty key, so callers must cope with one.
    EXPECT_EQ(normalize_title("千と千尋!"), "");
}

TEST(TitleMatching, SimilarityIsThatOfTheClosestTitle)
{
    EXPECT_EQ(title_similarity("?", Titles{"!"}), 0.0);
    EXPECT_EQ(title_similarity("Matrix", Titles{""}), 0.0);
    EXPECT_EQ(title_similarity("O Chefão", Titles{"Chef", "o chefao!"}), 1.0);
    EXPECT_DOUBLE_EQ(title_similarity("Matrix", Titles{"Matriz", "Max"}), 10.0 / 12);
    EXPECT_DOUBLE_EQ(title_similarity("Matrix", Titles{"The Matrix"}), 0.6625);
}

TEST(TitleMatching, TheYearConfirmsOrPenalises)
{
    const Titles titles{"The Matrix"};
    // The similarity 0.6625 weighs 0.72, which gives 0.477. An equal year adds 0.28, one year off
    // adds 0.12 and four years off takes away 0.32; a candidate without a year adds nothing, and a
    // request without one adds 0.08.
    EXPECT_NEAR(score_title_year("Matrix", 1999, titles, 1999), 0.757, 1e-9);
    EXPECT_NEAR(score_title_year("Matrix", 1999, titles, 2000), 0.597, 1e-9);
    EXPECT_NEAR(score_title_year("Matrix", 1999, titles, 2003), 0.157, 1e-9);
    EXPECT_NEAR(score_title_year("Matrix", 1999, titles, {}), 0.477, 1e-9);
    EXPECT_NEAR(score_title_year("Matrix", {}, titles, 1950), 0.557, 1e-9);
    EXPECT_NEAR(score_title_year("The Matrix", 2010, titles, 1999), 0.30, 1e-9);
    EXPECT_EQ(score_title_year("The Matrix", 1999, titles, 1999), 1.0);
    // With nothing in common the year penalty would push the score below zero, so it stops at 0.
    EXPECT_EQ(score_title_year("Up", 2010, titles, 1999), 0.0);
}

TEST(TitleMatching, ANearTieIsRefusedUnlessTheYearIsKnown)
{
    const Json first;
    const Json second;
    EXPECT_FALSE(choose_candidate({}, 0.72, true));
    EXPECT_FALSE(choose_candidate({{0.71, &first}}, 0.72, true));
    // The threshold itself is enough: 0.72 passes and 0.71 does not.
    EXPECT_TRUE(choose_candidate({{0.72, &first}}, 0.72, false));
    // A lead of 0.04 is too small and one of 0.07 suffices. With the year known even equal scores
    // are accepted, and the earlier candidate wins.
    EXPECT_FALSE(choose_candidate({{0.86, &first}, {0.90, &second}}, 0.72, false));
    EXPECT_EQ(choose_candidate({{0.83, &first}, {0.90, &second}}, 0.72, false).value().record, &second);
    EXPECT_EQ(choose_candidate({{0.90, &first}, {0.90, &second}}, 0.72, true).value().record, &first);
}

} // namespace
} // namespace vesko::test
