#pragma once

/// The facts of a record by which grids, shelves and rankings order it.

#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/catalog/quality.h"

#include <algorithm>
#include <cstdint>

namespace vesko {

struct OrderingFacts {
    std::int64_t added_stamp = 0;   ///< `timestamp_from` the date of inclusion.
    std::int64_t added_seconds = 0; ///< `epoch_seconds_from` the same date.
    std::int64_t newness = 0;       ///< The added stamp, else that of the release date, else the year.
    double rating = 0.0;
    std::int32_t year = 0;
    QualityRank quality = QualityRank::Unmarked;
    CopyQuality copy = CopyQuality::Unmarked;
    bool typed_as_series = false;

    /// The rating held to 0..10, never rescaled.
    [[nodiscard]] double safe_rating() const { return std::clamp(rating, 0.0, 10.0); }

    friend bool operator==(const OrderingFacts&, const OrderingFacts&) = default;
};

[[nodiscard]] OrderingFacts ordering_facts(const CatalogItem& item);

} // namespace vesko
