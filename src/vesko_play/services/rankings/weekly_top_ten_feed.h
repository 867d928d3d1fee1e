#pragma once

/// Reads the public tab-separated file that holds the global rankings of all weeks.

#include "vesko_play/services/rankings/weekly_top_ten_record.h"

#include <string_view>

namespace vesko {

/// The most viewed films of the latest week, of every language, each title once. Empty for any text that is
/// not such a file.
[[nodiscard]] WeeklyTopTen parse_tsv(std::string_view payload);

} // namespace vesko
