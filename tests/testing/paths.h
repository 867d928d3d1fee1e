#pragma once

/// Where the sources and the built programs are.

#include <filesystem>

namespace vesko::test {

std::filesystem::path source_dir();
std::filesystem::path binary_dir();

} // namespace vesko::test
