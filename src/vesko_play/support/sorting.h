#pragma once

/// Stable sorting by a key that is worked out once for each value.

#include "vesko_play/support/parallel.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <functional>
#include <limits>
#include <span>
#include <type_traits>
#include <vector>

namespace vesko {

enum class Direction { Ascending, Descending };

/// Like `std::sort`. A long sequence is sorted in four quarters side by side.
template <typename Value, typename Precedes>
void parallel_sort(std::span<Value> values, Precedes precedes)
{
    constexpr std::size_t WORTH_THREADS = 20'000;
    const auto at = [&](std::size_t offset) {
        return values.begin() + static_cast<std::ptrdiff_t>(std::min(offset, values.size()));
    };
    if (values.size() < WORTH_THREADS) {
        std::sort(values.begin(), values.end(), precedes);
        return;
    }
    const std::size_t quarter = values.size() / 4 + 1;
    parallel_for(values.size(), quarter,
                 [&](std::size_t begin, std::size_t end) { std::sort(at(begin), at(end), precedes); });
    for (const std::size_t run : {quarter, 2 * quarter}) {
        parallel_for(values.size(), 2 * run, [&](std::size_t begin, std::size_t end) {
            std::inplace_merge(at(begin), at(begin + run), at(end), precedes);
        });
    }
}

/// The first `limit` values in the order of their keys. Equal keys keep their order in either direction.
/// A small limit takes one pass and little memory.
template <Direction direction = Direction::Ascending, typename Value, typename KeyOf>
[[nodiscard]] std::vector<Value> sorted_by(const std::vector<Value>& values, KeyOf key_of,
                                           std::size_t limit = std::numeric_limits<std::size_t>::max())
{
    struct Row {
        std::remove_cvref_t<std::invoke_result_t<KeyOf&, const Value&>> key;
        std::size_t place;
    };
    const auto precedes = [](const Row& left, const Row& right) {
        const auto order =
            direction == Direction::Ascending ? left.key <=> right.key : right.key <=> left.key;
        return std::is_eq(order) ? left.place < right.place : std::is_lt(order);
    };

    const std::size_t count = std::min(limit, values.size());
    std::vector<Row> rows;
    rows.reserve(count);
    for (std::size_t place = 0; place < count; ++place) {
        rows.push_back({std::invoke(key_of, values[place]), place});
    }
    if (count > 0 && count < values.size()) {
        // The last of those kept so far is on top of the heap, and gives way to each better one.
        std::make_heap(rows.begin(), rows.end(), precedes);
        for (std::size_t place = count; place < values.size(); ++place) {
            Row row{std::invoke(key_of, values[place]), place};
            if (precedes(row, rows.front())) {
                std::pop_heap(rows.begin(), rows.end(), precedes);
                rows.back() = std::move(row);
                std::push_heap(rows.begin(), rows.end(), precedes);
            }
        }
    }
    parallel_sort(std::span(rows), precedes);

    std::vector<Value> sorted;
    sorted.reserve(count);
    for (const Row& row : rows) {
        sorted.push_back(values[row.place]);
    }
    return sorted;
}

} // namespace vesko
