#pragma once

/// Finds, for each of many texts, the first one equal to it, as lists of a hundred thousand titles need on
/// the way to their publication.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vesko {

[[nodiscard]] std::vector<std::uint32_t>
first_of_equal_views(std::size_t count, const std::function<std::string_view(std::size_t)>& text);

/// For each index below `count`, the smallest index whose `text` is equal to its own. The texts are hashed
/// on several threads, so `text` must be safe to call from any of them; each must stay where it is until
/// this returns. `text` gives a view: a text that it returned would be gone before it is read.
template <typename Text>
requires std::same_as<std::invoke_result_t<const Text&, std::size_t>, std::string_view>
[[nodiscard]] std::vector<std::uint32_t> first_of_equal(std::size_t count, const Text& text)
{
    return first_of_equal_views(count, text);
}

} // namespace vesko
