#include "vesko_play/support/phrase_matcher.h"

#include <gtest/gtest.h>

namespace vesko::test {
namespace {

TEST(PhraseMatcher, FindsPhrasesThatOverlapOrContainEachOther)
{
    const PhraseMatcher matcher(std::to_array<PhraseMatcher::Phrase>({{"abac", 1}, {"ba", 2}, {"acé", 4}}));

    EXPECT_EQ(matcher.scan("ababacé"), 7);
    EXPECT_EQ(matcher.scan("aba cé"), 2);
    EXPECT_EQ(matcher.scan("ab ac"), 0);
}

TEST(PhraseMatcher, FindsAPhraseAtEveryPlaceOfALongText)
{
    const PhraseMatcher matcher(std::to_array<PhraseMatcher::Phrase>({{"drama"}}));

    for (std::size_t before = 0; before < 40; ++before) {
        for (std::size_t after = 0; after < 40; ++after) {
            ASSERT_EQ(matcher.scan(std::string(before, 'd') + "drama" + std::string(after, 'a')), 1);
        }
    }
}

} // namespace
} // namespace vesko::test
