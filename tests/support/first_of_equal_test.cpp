#include "vesko_play/support/first_of_equal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace vesko::test {
namespace {

using ::testing::ElementsAre;

std::vector<std::uint32_t> firsts(const std::vector<std::string>& texts)
{
    return first_of_equal(texts.size(), [&](std::size_t index) { return std::string_view(texts[index]); });
}

TEST(FirstOfEqual, EachTextPointsAtTheFirstOneEqualToIt)
{
    EXPECT_THAT(firsts({}), ElementsAre());
    EXPECT_THAT(firsts({"b", "ab", "", "b", "a", "", "ab", "b"}), ElementsAre(0, 1, 2, 0, 4, 2, 1, 0));
}

TEST(FirstOfEqual, ManyTextsOfFewValuesAreFoundAsAMapFindsThem)
{
    // More texts than one thread hashes, drawn from fewer values than texts, so that most repeat and the
    // table's probes run past slots of other texts.
    std::mt19937 random(20'231);
    std::uniform_int_distribution<int> value(0, 6'000);
    std::vector<std::string> texts;
    for (int index = 0; index < 20'000; ++index) {
        const int drawn = value(random);
        texts.push_back(std::string(static_cast<std::size_t>(drawn % 4), 'x') + std::to_string(drawn));
    }
    std::map<std::string, std::uint32_t> first_seen;
    std::vector<std::uint32_t> expected;
    for (std::uint32_t index = 0; index < texts.size(); ++index) {
        expected.push_back(first_seen.try_emplace(texts[index], index).first->second);
    }

    EXPECT_EQ(firsts(texts), expected);
}

} // namespace
} // namespace vesko::test
