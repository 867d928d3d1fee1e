#include "vesko_play/support/sorting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vesko::test {
namespace {

using ::testing::ElementsAre;

TEST(Sorting, EqualKeysKeepTheirOrderInEitherDirectionAndUnderALimit)
{
    const std::vector values{23, 11, 31, 21, 15, 39, 25};
    const auto tens = [](int value) { return value / 10; };

    EXPECT_THAT(sorted_by(values, tens), ElementsAre(11, 15, 23, 21, 25, 31, 39));
    EXPECT_THAT(sorted_by<Direction::Descending>(values, tens), ElementsAre(31, 39, 23, 21, 25, 11, 15));
    EXPECT_THAT(sorted_by(values, tens, 3), ElementsAre(11, 15, 23));
    EXPECT_THAT(sorted_by<Direction::Descending>(values, tens, 4), ElementsAre(31, 39, 23, 21));
    EXPECT_THAT(sorted_by(values, tens, 0), ElementsAre());
}

TEST(Sorting, AListLongEnoughForSeveralThreadsIsSortedAlike)
{
    std::vector<int> values;
    for (int index = 0; index < 20'003; ++index) {
        values.push_back(index * 7919 % 20'003);
    }
    const auto tens = [](int value) { return value / 10; };
    std::vector<int> expected = values;
    std::ranges::stable_sort(expected, {}, tens);

    EXPECT_EQ(sorted_by(values, tens), expected);
}

} // namespace
} // namespace vesko::test
