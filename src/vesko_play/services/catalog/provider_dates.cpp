/*
 * Reads provider dates in two ways. `timestamp_from` needs only a number to order by and collects
 * digits from whatever it gets, while `epoch_seconds_from` needs a true instant and accepts only
 * numbers or ISO 8601 text. Both try the value as a plain number first. The ISO path matches the
 * whole text once, then `read_day` and `read_time` check the parts, and one bad part voids the
 * whole.
 */
#include "vesko_play/services/catalog/provider_dates.h"

#include "vesko_play/support/number.h"
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

namespace vesko {
namespace {

namespace chrono = std::chrono;

// Enough for year to second, as in 20240312103000, and well within 64 bits.
constexpr int MAX_STAMP_DIGITS = 14;
/// As seconds this would be the year 5138.
constexpr std::int64_t SMALLEST_MILLISECONDS = 100'000'000'000;

std::optional<std::int64_t> whole_part(std::string_view value)
{
    const std::optional<double> number = parse_double(value);
    return number ? truncate_to_integer(*number) : std::nullopt;
}

/// 0 for a group that took no part.
int group_number(const Match& match, std::size_t group)
{
    return static_cast<int>(parse_integer(match[group]).value_or(0));
}

std::optional<chrono::sys_days> read_day(std::string_view date)
{
    static const Pattern CALENDAR_DATE(R"((\d{4})-?(\d\d)-?(\d\d))");
    static const Pattern WEEK_DATE(R"((\d{4})-?W(\d\d)(?:-?([1-7]))?)");

    if (const auto match = CALENDAR_DATE.full_match(date)) {
        const auto day =
            chrono::year(group_number(*match, 1)) / group_number(*match, 2) / group_number(*match, 3);
        // The pattern admits 2023-02-30; `ok` turns it away.
        return day.ok() ? std::optional(chrono::sys_days(day)) : std::nullopt;
    }
    if (const auto match = WEEK_DATE.full_match(date)) {
        // A week belongs to the year of its Thursday.
        const chrono::year year(group_number(*match, 1));
        // For 2024-W11-2 the first Thursday is 4 January, ten weeks later is 14 March, and day 2
        // lies 2 - 4 = -2 days from that: 12 March.
        const chrono::sys_days thursday = chrono::sys_days(year / chrono::January / chrono::Thursday[1])
                                          + chrono::weeks(group_number(*match, 2) - 1);
        // Week 00, or week 53 in a year of 52, puts the Thursday in another year and is refused.
        if (chrono::year_month_day(thursday).year() == year) {
            // Without a weekday the group is 0, which `max` turns into Monday.
            return thursday + chrono::days(std::max(1, group_number(*match, 3)) - 4);
        }
    }
    return std::nullopt;
}

/// Hours, minutes and seconds from three consecutive groups.
std::optional<chrono::seconds> read_time(const Match& match, std::size_t first_group)
{
    const chrono::hours hours(group_number(match, first_group));
    const chrono::minutes minutes(group_number(match, first_group + 1));
    const chrono::seconds seconds(group_number(match, first_group + 2));
    // Groups that took no part count as 0, so a missing time is midnight and a missing offset is
    // UTC.
    if (hours.count() > 23 || minutes.count() > 59 || seconds.count() > 59) {
        return std::nullopt;
    }
    return hours + minutes + seconds;
}

std::optional<std::int64_t> read_iso_instant(std::string_view value)
{
    static const Pattern INSTANT(R"((\d{4}-?(?:\d\d-?\d\d|W\d\d(?:-?\d)?)))"
                                 R"((?:.(\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,]\d+)?)?)?)"
                                 R"((?:([+-])(\d\d)(?::?(\d\d)(?::?(\d\d))?)?)?)?)");

    const std::string spelled_out = text::replace_all(text::trim(value), "Z", "+00:00");
    const auto match = INSTANT.full_match(spelled_out);
    if (!match) {
        return std::nullopt;
    }
    const auto day = read_day((*match)[1]);
    const auto time = read_time(*match, 2);
    const auto offset = read_time(*match, 6);
    if (!day || !time || !offset) {
        return std::nullopt;
    }
    // UTC is local time minus the offset, so a minus sign adds it: 10:00 at -03:00 is 13:00 UTC.
    return (*day + *time + ((*match)[5] == "-" ? *offset : -*offset)).time_since_epoch().count();
}

} // namespace

std::int64_t timestamp_from(std::string_view value)
{
    if (const auto number = whole_part(value)) {
        return std::max<std::int64_t>(0, *number);
    }
    std::int64_t stamp = 0;
    int digits = 0;
    // The loop has no step of its own, because `next_code_point` moves `offset` on.
    for (std::size_t offset = 0; offset < value.size() && digits < MAX_STAMP_DIGITS;) {
        if (const int digit = text::digit_value(text::next_code_point(value, offset)); digit >= 0) {
            stamp = stamp * 10 + digit;
            ++digits;
        }
    }
    return stamp;
}

std::int64_t epoch_seconds_from(std::string_view value)
{
    if (value.empty()) {
        return 0;
    }
    if (const auto number = whole_part(value)) {
        // 1710201600000 counts as milliseconds and becomes 1710201600; smaller numbers stay
        // seconds, with negatives raised to 0.
        return *number >= SMALLEST_MILLISECONDS ? *number / 1000 : std::max<std::int64_t>(0, *number);
    }
    return std::max<std::int64_t>(0, read_iso_instant(value).value_or(0));
}

} // namespace vesko
