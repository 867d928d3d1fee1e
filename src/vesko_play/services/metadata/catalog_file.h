#pragma once

/// The JSON catalogue files that the console program reads and writes.

#include "vesko_play/support/value.h"

#include <filesystem>
#include <vector>

namespace vesko::metadata {

/// The entries of a list, or those under "movies" and "series", where objects without a "tipo" get theirs.
/// Throws `std::invalid_argument` for any other content, and `std::system_error`.
std::vector<Json> load_catalog(const std::filesystem::path& path);

/// Creates missing folders. A failure keeps the former file, which may well be the input.
void save_catalog(const std::filesystem::path& path, const std::vector<Json>& entries);

} // namespace vesko::metadata
