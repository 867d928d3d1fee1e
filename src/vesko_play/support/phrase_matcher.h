#pragma once

/// Looks for many fixed phrases in one pass over a text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vesko {

/// An Aho-Corasick automaton over bytes, for a few hundred short phrases. Safe to share between threads.
class PhraseMatcher {
public:
    struct Phrase {
        std::string_view text; ///< not empty
        std::uint32_t bits = 1;
    };

    explicit PhraseMatcher(std::span<const Phrase> phrases);

    /// The bits of every phrase that occurs anywhere in `text`.
    [[nodiscard]] std::uint32_t scan(std::string_view text) const;

private:
    using State = std::uint32_t;

    void insert(const Phrase& phrase);
    void link_fallbacks();

    std::array<std::uint16_t, 256> column_of_{}; ///< 0 for a byte that no phrase holds
    std::uint32_t width_ = 1;
    std::size_t longest_ = 0;
    /// A row for each state, which is named by where its row starts: the next states, then its bits.
    std::vector<State> rows_;
};

} // namespace vesko
