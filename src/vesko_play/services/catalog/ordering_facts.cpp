/*
 * Condenses a record into plain values to order it by, so that a comparison need not parse dates
 * and texts again. Dates come from the record's own field or, failing that, from an extra key, and
 * are then turned into numbers.
 */
#include "vesko_play/services/catalog/ordering_facts.h"

#include "vesko_play/services/catalog/provider_dates.h"
#include "vesko_play/support/text.h"

#include <limits>
#include <string>

namespace vesko {
namespace {

bool is_series_type(std::string_view type)
{
    const std::string folded = text::casefold(type);
    return folded == "série" || folded == "series";
}

std::int64_t release_stamp_or_year(const CatalogItem& item)
{
    const std::int64_t stamp = timestamp_from(item.release_date.or_else(item.extra.text("release_date")));
    // A bare year such as 2019 is far below a stamp such as 20190510, so a record known only by
    // its year ranks as older than one with a full date.
    return stamp > 0 ? stamp : std::max<std::int64_t>(0, item.year);
}

} // namespace

OrderingFacts ordering_facts(const CatalogItem& item)
{
    using YearLimits = std::numeric_limits<std::int32_t>;

    const std::string added(item.added_at.or_else(item.extra.text("dateAdded")));
    const std::int64_t added_stamp = timestamp_from(added);
    return {
        .added_stamp = added_stamp,
        .added_seconds = epoch_seconds_from(added),
        .newness = added_stamp > 0 ? added_stamp : release_stamp_or_year(item),
        .rating = item.rating,
        .year = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(item.year, YearLimits::min(), YearLimits::max())),
        .quality = quality_rank(item),
        .copy = copy_quality(item),
        .typed_as_series = is_series_type(item.type),
    };
}

} // namespace vesko
