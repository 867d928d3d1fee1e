#pragma once

/// Finds, for each of many texts, the first one equal to it, as lists of a hundred thousand titles need on
/// the way to their publication.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vesko {

/// For each index below `count`, the smallest index whose `text` is equal to its own. The texts are hashed
/// on several threads, so `text` must be safe to call from any of them; each must stay where it is until
/// this returns.
[[nodiscard]] std::vector<std::uint32_t>
first_of_equal(std::size_t count, const std::function<std::string_view(std::size_t)>& text);

} // namespace vesko
