#pragma once

/// How alike a word of a query and a word of the catalogue are. Both are in search form, so plain ASCII.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vesko {

/// Below this a catalogue word does not match.
inline constexpr double STRONG_SIMILARITY = 0.62;
/// Shorter words are never matched as a part of another.
inline constexpr std::size_t MIN_PART_LENGTH = 3;

/// 1.0 when equal; 0.9 when the word holds the token; when the token holds the word, the share of the token
/// that the word spells; for a slip of one letter (two, in a token of more than five) that spares the first,
/// the share of the longer word that is right; otherwise 0.0. A part of a word counts from three letters.
[[nodiscard]] double token_score(std::string_view token, std::string_view word);

/// The first letter of a word and the set of its letters, which rule out most words at a glance.
class WordOutline {
public:
    /// `word` is not empty.
    explicit WordOutline(std::string_view word);

    /// True for every pair of words whose `token_score` is above zero.
    [[nodiscard]] bool may_resemble(const WordOutline& other) const
    {
        const std::uint64_t only_here = letters_ & ~other.letters_;
        const std::uint64_t only_there = other.letters_ & ~letters_;
        return only_here == 0 || only_there == 0
               || (first_ == other.first_ && at_most_two_bits(only_here) && at_most_two_bits(only_there));
    }

private:
    static bool at_most_two_bits(std::uint64_t bits)
    {
        bits &= bits - 1;
        return (bits & (bits - 1)) == 0;
    }

    std::uint64_t letters_ = 0;
    char first_;
};

} // namespace vesko
