#pragma once

/// The weekly top ten of the open catalogue: of its films, of its series and of both.

#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/support/clock.h"
#include "vesko_play/support/value.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace vesko {

struct RankingEntry {
    int rank = 0;
    Position position;
    /// The record as it was when ranked.
    ItemPtr catalog_item;
    /// Without a trailing year and the tags after it.
    std::string display_title;
    /// The Monday of the ranking's week: "2026-12-21".
    std::string week;
    double rating = 0.0; ///< From 0 to 10.
};

/// Of duplicate versions of one work, the larger key marks the copy to keep: the playable one (a stream, or
/// episodes), then the one with the better cover and picture, then the better rating, then the newer.
using DuplicateQuality = std::tuple<bool, int, double, std::int64_t>;
[[nodiscard]] DuplicateQuality duplicate_quality(const ItemList& items, ItemIndex index);

/// The row as the interface reads it, but for "catalogItem", which the caller makes from the record.
[[nodiscard]] Json ranking_entry_to_json(const RankingEntry& entry);

/// Up to ten non-adult titles, by cover and picture, then by version, then by rating and recency. A small
/// tie-break, drawn from the source and the local week, lasts from Monday to Sunday.
/// Throws `std::invalid_argument` for channels.
[[nodiscard]] std::vector<RankingEntry> build_vesko_trending_for_type(const Catalog& catalog, ItemKind kind,
                                                                      std::string_view source_fingerprint,
                                                                      const Clock& clock);

/// Up to ten, a film and a series in turn, with further versions of a work last.
[[nodiscard]] std::vector<RankingEntry> combine_vesko_trending(std::span<const RankingEntry> movies,
                                                               std::span<const RankingEntry> series);

/// The combined list alone.
[[nodiscard]] std::vector<RankingEntry>
build_vesko_trending(const Catalog& catalog, std::string_view source_fingerprint, const Clock& clock);

} // namespace vesko
