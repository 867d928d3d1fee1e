#include "vesko_play/support/lru_cache.h"

#include <gtest/gtest.h>

namespace vesko::test {
namespace {

TEST(LruCache, DropsTheValueUsedLongestAgo)
{
    LruCache<char, int> cache(2);
    cache.store('a', 1);
    cache.store('b', 2);
    cache.store('b', 3);
    EXPECT_EQ(cache.find('b'), 3);
    EXPECT_EQ(cache.find('a'), 1);

    cache.store('c', 4);

    EXPECT_EQ(cache.find('b'), std::nullopt);
    EXPECT_EQ(cache.find('a'), 1);
    EXPECT_EQ(cache.find('c'), 4);
}

} // namespace
} // namespace vesko::test
