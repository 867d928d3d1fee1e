#include "vesko_play/support/json_list_splitter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vesko::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

TEST(JsonListSplitter, CutsOnlyBetweenElementsWhereverThePiecesEnd)
{
    constexpr std::string_view DOCUMENT = R"({"a[\"":[{"b":[1,2],"c":"\\"},"],\\\",{",3],"n":"[","e":[]})";
    for (std::size_t size = 1; size <= DOCUMENT.size(); ++size) {
        std::vector<std::pair<std::size_t, std::string>> batches;
        JsonListSplitter splitter(
            1, [&](std::size_t list, std::string batch) { batches.emplace_back(list, batch); });
        for (std::size_t at = 0; at < DOCUMENT.size(); at += size) {
            splitter.feed(DOCUMENT.substr(at, size));
            splitter.feed("");
        }

        EXPECT_EQ(splitter.outline(), R"({"a[\"":[0],"n":"[","e":[1]})") << size;
        EXPECT_THAT(batches, ElementsAre(Pair(0, R"([{"b":[1,2],"c":"\\"}])"), Pair(0, R"(["],\\\",{"])"),
                                         Pair(0, "[3]"), Pair(1, "[]")))
            << size;
    }
}

} // namespace
} // namespace vesko::test
