/*
 * Compiles phrases into one flat transition table and runs texts through it. The constructor first
 * gives each byte in use a column, because the row width must be settled before insert adds
 * states. link_fallbacks then fills the gaps, so that scan needs a single lookup per byte and
 * never steps back.
 */
#include "vesko_play/support/phrase_matcher.h"

#include <algorithm>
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
        // Zero can mean a missing step, as no phrase leads back to the root. A new state is named
        // by the table's size before its row is added.
        if (rows_[cell] == 0) {
            rows_[cell] = static_cast<State>(rows_.size());
            rows_.resize(rows_.size() + width_ + 1);
        }
        state = rows_[cell];
    }
    rows_[state + width_] |= phrase.bits;
    longest_ = std::max(longest_, phrase.text.size());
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
            // The suffix is shorter, so its row is already complete. For the root, 0 keeps a child
            // from becoming its own suffix.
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
    const auto step = [&](State& state, char byte) {
        state = rows_[std::size_t{state} + column_of_[static_cast<unsigned char>(byte)]];
        bits |= rows_[std::size_t{state} + width_];
    };

    // Each step waits for the one before, so a long text is read as overlapping stretches side by side.
    constexpr std::size_t LANES = 4;
    // The extra longest_ bytes let a lane finish a phrase that starts within its stride. For 100
    // bytes and a longest phrase of 10, stride is 22: the lanes read 0-31, 22-53, 44-75 and 66-97,
    // and the last goes on to 99.
    const std::size_t stride = text.size() > LANES * longest_ ? (text.size() - longest_) / LANES : 0;
    std::array<State, LANES> states{};
    std::size_t at = 0;
    for (; stride > 0 && at < stride + longest_; ++at) {
        step(states[0], text[at]);
        step(states[1], text[at + stride]);
        step(states[2], text[at + 2 * stride]);
        step(states[3], text[at + 3 * stride]);
    }
    for (at += (LANES - 1) * stride; at < text.size(); ++at) {
        step(states.back(), text[at]);
    }
    return bits;
}

} // namespace vesko
