#include "vesko_play/support/sequence_ratio.h"

#include <gtest/gtest.h>

#include <string>

namespace vesko::test {
namespace {

TEST(SequenceRatio, CountsTheBlocksAroundTheEarliestLongestOne)
{
    EXPECT_EQ(sequence_ratio("", ""), 1.0);
    EXPECT_EQ(sequence_ratio("abc", ""), 0.0);
    EXPECT_EQ(sequence_ratio("matrix", "the matrix"), 0.75);
    EXPECT_EQ(sequence_ratio("a-bcd-e", "a+bcd+e"), 10.0 / 14);
    EXPECT_EQ(sequence_ratio("tide", "diet"), 0.25);
    EXPECT_EQ(sequence_ratio("diet", "tide"), 0.5);
    EXPECT_EQ(sequence_ratio("ação", "aéão"), 0.75);
}

TEST(SequenceRatio, PopularCharactersOfALongTextOnlyLengthenBlocks)
{
    std::string long_text;
    while (long_text.size() < 200) {
        long_text += "ab";
    }
    EXPECT_EQ(sequence_ratio("ba", long_text), 0.0);
    EXPECT_EQ(sequence_ratio("ba", long_text.substr(2)), 0.02);
    EXPECT_EQ(sequence_ratio("ab", long_text), 4.0 / 202);
    EXPECT_EQ(sequence_ratio("bax", long_text + "ax"), 6.0 / 205);
}

} // namespace
} // namespace vesko::test
