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

} // namespace
} // namespace vesko::test
