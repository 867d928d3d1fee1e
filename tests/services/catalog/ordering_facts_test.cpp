/*
 * Checks the values by which items are sorted: quality read from titles, and dates read from
 * whatever form a provider sends. Dates have two readings that must not be confused: one returns
 * the number or the digits as they stand, the other true seconds since 1970. The last test shows
 * which item keys feed these readings and which key gives way to another.
 */
#include "vesko_play/services/catalog/item_json.h"
#include "vesko_play/services/catalog/ordering_facts.h"
#include "vesko_play/services/catalog/provider_dates.h"
#include "vesko_play/services/catalog/quality.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

namespace vesko::test {
namespace {

TEST(Quality, MarkersCountAsWholeWordsAndACinemaCopyOutweighsAll)
{
    using enum QualityRank;
    // Rank and copy are judged separately. "Filme4K" has no rank, because the marker is not a word
    // of its own, yet its copy is UltraHd; "Tele.Sync" is the opposite case. One separator may
    // split a marker, as in "WEB_DL", but two in "web--dl" break it.
    const std::tuple<std::string_view, QualityRank, CopyQuality> cases[] = {
        {"Filme 1080p HDCAM", CinemaCopy, CopyQuality::Cam},
        {"Filme 4K [hd-cam]", CinemaCopy, CopyQuality::Cam},
        {"Filme Tele.Sync", CinemaCopy, CopyQuality::Unmarked},
        {"Filme HD 2160p", Premium, CopyQuality::UltraHd},
        {"Filme HDR10+", Premium, CopyQuality::Unmarked},
        {"Filme DolbyVision", Premium, CopyQuality::Unmarked},
        {"Filme FHD", High, CopyQuality::FullHd},
        {"Filme WEB_DL", High, CopyQuality::Unmarked},
        {"Série HDTV", Hd, CopyQuality::Unmarked},
        {"Filme4K", Unmarked, CopyQuality::UltraHd},
        {"Tsunami na webcam, web--dl", Unmarked, CopyQuality::Unmarked},
    };
    for (const auto& [title, rank, copy] : cases) {
        EXPECT_EQ(quality_rank({.title = title}), rank) << title;
        EXPECT_EQ(copy_quality({.title = title}), copy) << title;
    }
    EXPECT_EQ(quality_rank({.title = "Filme", .keywords = "gravado em cam"}), CinemaCopy);
    // A quality given as a number under its own key counts as well as one in the title.
    EXPECT_EQ(quality_rank(item_from_json({{"quality", 1080}})), High);
}

TEST(ProviderDates, AStampIsTheNumberItselfOrTheFirstFourteenDigits)
{
    // A plain number loses its fraction but is not rescaled, so milliseconds stay milliseconds.
    // Otherwise the digits are joined as written: "05/03/2024" becomes 05032024, read as 5032024,
    // and the limit of fourteen cuts off the ".456".
    const std::pair<std::string_view, std::int64_t> cases[] = {
        {" 1700000000.9 ", 1'700'000'000},
        {"1700000000123", 1'700'000'000'123},
        {"2024-03-12", 20'240'312},
        {"2024-03-12T10:20:30.456Z", 20'240'312'102'030},
        {"05/03/2024", 5'032'024},
        {"", 0},
        {"abc", 0},
        {"-5", 0},
        {"nan", 0},
        {"inf", 0},
    };
    for (const auto& [text, stamp] : cases) {
        EXPECT_EQ(timestamp_from(text), stamp) << text;
    }
}

TEST(ProviderDates, AnInstantIsReadFromSecondsMillisecondsOrAnIsoDate)
{
    constexpr std::int64_t HOUR = 3600;
    constexpr std::int64_t NOON = 1'741'780'800;
    // 100000000000 is already taken as milliseconds and divided by 1000. Eight bare digits are
    // seconds, but with a time after them they are a date. Offsets are subtracted, so 12:00-03:00
    // is three hours after NOON. Week 11 alone means its Monday at midnight, 60 hours before the
    // Wednesday noon. 2025 has no week 53, and incomplete, impossible or pre-1970 dates give 0.
    const std::pair<std::string_view, std::int64_t> cases[] = {
        {" 1741780800.7 ", NOON},
        {"1741780800999", NOON},
        {"100000000000", 100'000'000},
        {"20250312", 20'250'312},
        {"2025-03-12T12:00:00Z", NOON},
        {"2025-03-12 12:00:00,9", NOON},
        {"20250312T1200", NOON},
        {"2025-03-12T12:00-03:00", NOON + 3 * HOUR},
        {"2025-03-12T12+0130", NOON - 3 * HOUR / 2},
        {"2025-03-12", NOON - 12 * HOUR},
        {"2025-W11-3T12", NOON},
        {"2025-W11", NOON - 60 * HOUR},
        {"2025-W53", 0},
        {"2025-02-30", 0},
        {"2025-03-12T25:00", 0},
        {"2025-03", 0},
        {"2025-071", 0},
        {"1969-12-31", 0},
        {"-7", 0},
        {"inf", 0},
        {"ontem", 0},
    };
    for (const auto& [text, seconds] : cases) {
        EXPECT_EQ(epoch_seconds_from(text), seconds) << text;
    }
}

TEST(OrderingFacts, TheOtherDateKeysCountOnlyWhenTheUsualOnesAreEmpty)
{
    EXPECT_EQ(ordering_facts(item_from_json({{"addedAt", ""}, {"dateAdded", 77}})).added_seconds, 77);
    // A single blank is not empty, so it blocks dateAdded and then reads as 0.
    EXPECT_EQ(ordering_facts(item_from_json({{"addedAt", " "}, {"dateAdded", 77}})).added_seconds, 0);
    // The full release date wins over the year and is kept as joined digits, not as seconds.
    EXPECT_EQ(ordering_facts(item_from_json({{"release_date", "1999-03-31"}, {"year", 5}})).newness,
              19'990'331);
}

} // namespace
} // namespace vesko::test
