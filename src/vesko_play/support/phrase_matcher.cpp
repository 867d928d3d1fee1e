#include "vesko_play/support/phrase_matcher.h"

#include <queue>
#include <utility>

namespace vesko {

PhraseMatcher::PhraseMatcher(std::span<const Phrase> phrases)
{
    for (const Phrase& phrase : phrases) {
        for (const char byte : phrase.text) {
            auto& column = column_of_[static_cast<unsigned char>(byte)];
            if (column == 0) {
                column = static_cast<std::uint16_t>(width_++);
            }
        }
    }
    rows_.resize(width_ + 1);
    for (const Phrase& phrase : phrases) {
        insert(phrase);
    }
    link_fallbacks();
}

void PhraseMatcher::insert(const Phrase& phrase)
{
    State state = 0;
    for (const char byte : phrase.text) {
        const std::size_t cell = state + column_of_[static_cast<unsigned char>(byte)];
        if (rows_[cell] == 0) {
            rows_[cell] = static_cast<State>(rows_.size());
            rows_.resize(rows_.size() + width_ + 1);
        }
        state = rows_[cell];
    }
    rows_[state + width_] |= phrase.bits;
}

/// Breadth first, each state takes over the bits and the missing steps of its longest suffix that is a state
/// too.
void PhraseMatcher::link_fallbacks()
{
    std::queue<std::pair<State, State>> waiting;
    waiting.emplace(0, 0);
    for (; !waiting.empty(); waiting.pop()) {
        const auto [state, suffix] = waiting.front();
        rows_[state + width_] |= rows_[suffix + width_];
        for (std::uint32_t column = 1; column < width_; ++column) {
            const State from_suffix = state == 0 ? 0 : rows_[suffix + column];
            if (State& next = rows_[state + column]; next == 0) {
                next = from_suffix;
            } else {
                waiting.emplace(next, from_suffix);
            }
        }
    }
}

std::uint32_t PhraseMatcher::scan(std::string_view text) const
{
    std::uint32_t bits = 0;
    State state = 0;
    for (const char byte : text) {
        state = rows_[state + column_of_[static_cast<unsigned char>(byte)]];
        bits |= rows_[state + width_];
    }
    return bits;
}

} // namespace vesko
