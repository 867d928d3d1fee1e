#include "vesko_play/support/first_of_equal.h"

#include "vesko_play/support/parallel.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace vesko {
namespace {

constexpr std::size_t TEXTS_PER_BLOCK = 4096;
constexpr auto EMPTY = std::numeric_limits<std::uint32_t>::max();

struct Slot {
    std::size_t hash = 0;
    std::uint32_t index = EMPTY;
};

} // namespace

std::vector<std::uint32_t> first_of_equal_views(std::size_t count,
                                                const std::function<std::string_view(std::size_t)>& text)
{
    if (count >= EMPTY) {
        throw std::length_error("too many texts to compare");
    }
    std::vector<std::size_t> hashes(count);
    parallel_for(count, TEXTS_PER_BLOCK, [&](std::size_t begin, std::size_t end) {
        for (std::size_t index = begin; index < end; ++index) {
            hashes[index] = std::hash<std::string_view>()(text(index));
        }
    });
    // A table open by hash, at most half full, which keeps the hash beside the index: a map of nodes would
    // allocate one for every text, and a probe that compared texts would read each text's memory again.
    const std::size_t mask = std::bit_ceil(2 * count + 1) - 1;
    std::vector<Slot> slots(mask + 1);
    std::vector<std::uint32_t> first(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::size_t hash = hashes[index];
        std::size_t at = hash & mask;
        while (slots[at].index != EMPTY && (slots[at].hash != hash || text(slots[at].index) != text(index))) {
            at = (at + 1) & mask;
        }
        if (slots[at].index == EMPTY) {
            slots[at] = {.hash = hash, .index = index};
        }
        first[index] = slots[at].index;
    }
    return first;
}

} // namespace vesko
