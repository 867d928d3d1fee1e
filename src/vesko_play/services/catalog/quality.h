#pragma once

/// Reads the picture quality of a title from the markers that providers write into its texts.

#include "vesko_play/services/catalog/catalog_item.h"

#include <cstdint>

namespace vesko {

/// Orders grids and rankings; the greater is the better.
enum class QualityRank : std::uint8_t { CinemaCopy, Unmarked, Hd, High, Premium };

/// Markers count as whole words, in labels, titles, categories and keywords. One that betrays a cinema copy
/// wins over all others; otherwise the best one counts.
[[nodiscard]] QualityRank quality_rank(const CatalogItem& item);

/// The coarser reading that orders the additions of one day; the greater is the better.
enum class CopyQuality : std::int8_t { Cam = -1, Unmarked, FullHd, UltraHd };

[[nodiscard]] CopyQuality copy_quality(const CatalogItem& item);

} // namespace vesko
