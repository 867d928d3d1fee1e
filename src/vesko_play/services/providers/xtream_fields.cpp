/*
 * Turns single fields of provider records into values ready for a catalog item: picture addresses,
 * dates, whole numbers, duration labels and plots. The lookups over several keys test each result
 * after trimming or checking it, so an unusable value gives way to the next key. A field that
 * yields nothing becomes empty text, no number or the caller's fallback, not an error.
 */
#include "vesko_play/services/providers/xtream_fields.h"

#include "vesko_play/support/number.h"
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <fmt/format.h>

#include <algorithm>

namespace vesko::xtream {
namespace {

constexpr std::string_view POSTER_HOST = "image.tmdb.org";
/// For a title without a poster, panels send that host's prefix alone: "/t/p/w600".
constexpr int POSTER_PREFIX_SEGMENTS = 3;

bool is_bare_poster_prefix(const url::Parts& parts)
{
    // Empty segments come from the leading slash and a trailing one, and must not count:
    // "/t/p/w600/" still has three, while a file name after it makes four, a real poster.
    const auto is_named = [](std::string_view segment) { return !segment.empty(); };
    return parts.host() == POSTER_HOST
           && std::ranges::count_if(text::split(parts.path, '/'), is_named) <= POSTER_PREFIX_SEGMENTS;
}

/// The seconds in "minutes:seconds" or "hours:minutes:seconds".
std::optional<double> clock_seconds(std::string_view duration)
{
    static const Pattern CLOCK(R"(\d++:\d++(?::\d++)?)");
    if (!CLOCK.full_match(duration)) {
        return std::nullopt;
    }
    double total = 0.0;
    // Each step lifts the earlier parts by one unit, so both forms share the loop: "1:02:03" runs
    // 1, 62, 3723.
    for (const std::string_view part : text::split(duration, ':')) {
        total = total * 60 + parse_double(part).value_or(0.0);
    }
    return total;
}

} // namespace

std::string clean_image_url(ProviderValue value)
{
    std::string address = value.trimmed_or();
    const url::Parts parts = url::split(address);
    if (!parts.is_http() || is_bare_poster_prefix(parts)) {
        address.clear();
    }
    return address;
}

std::string movie_cover_url(ProviderValue record)
{
    for (const std::string_view key :
         {"stream_icon", "cover", "movie_image", "cover_big", "poster", "image"}) {
        if (std::string address = clean_image_url(record[key]); !address.empty()) {
            return address;
        }
    }
    return {};
}

std::string backdrop_url(ProviderValue record)
{
    for (const std::string_view key : {"backdrop_path", "backdrop", "backdrop_url", "backdropUrl"}) {
        const ProviderValue value = record[key];
        if (value.is_empty()) {
            continue;
        }
        // The field may be one address or a list of them; a single value is wrapped so that both
        // take the same path. The first usable address wins.
        for (const ProviderValue candidate : value.is_list() ? value.elements() : std::vector{value}) {
            if (std::string address = clean_image_url(candidate); !address.empty()) {
                return address;
            }
        }
    }
    return {};
}

std::string provider_added_at(ProviderValue record)
{
    for (const std::string_view key : {"added", "date_added", "added_at", "created_at"}) {
        // The date is passed on as the provider wrote it, trimmed but not parsed.
        if (std::string date = record[key].trimmed_or(); !date.empty()) {
            return date;
        }
    }
    return {};
}

std::optional<std::int64_t> whole_number(ProviderValue value)
{
    const std::optional<double> number = value.number();
    return number ? truncate_to_integer(*number) : std::nullopt;
}

// The first value that reads as a number and is not negative once its fraction is dropped. Zero
// counts: -1, 0, 5 gives 0, not 5 or the fallback.
std::int64_t positive_int(std::initializer_list<ProviderValue> values, std::int64_t fallback)
{
    for (const ProviderValue value : values) {
        if (const auto number = whole_number(value); number && *number >= 0) {
            return *number;
        }
    }
    return fallback;
}

std::string duration_label(std::string_view duration, std::int64_t seconds)
{
    if (duration.empty() && seconds <= 0) {
        return {};
    }
    // A written duration goes before the seconds. "01:30:00" is 5400 seconds, hence "90 min"; "90"
    // is no clock time, leaves the total unset and is returned unchanged below. Twenty seconds
    // round to 0 and are raised to "1 min".
    const std::optional<double> total =
        duration.empty() ? static_cast<double>(seconds) : clock_seconds(duration);
    const auto minutes = total ? truncate_to_integer(round_to(*total / 60)) : std::nullopt;
    return minutes ? fmt::format("{} min", std::max<std::int64_t>(*minutes, 1)) : std::string(duration);
}

void set_plot(CatalogItem& item, ProviderValue plot)
{
    static const SharedText PROVIDER = "Provedor IPTV";
    item.plot = plot.trimmed_or();
    // The source follows the trimmed plot, so a plot of blanks names no provider.
    item.synopsis_source = item.plot.empty() ? SharedText("") : PROVIDER;
}

} // namespace vesko::xtream
