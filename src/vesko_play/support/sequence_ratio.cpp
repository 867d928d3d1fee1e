/*
 * Scores two texts by the characters they share in matching blocks. ASCII pairs are compared as
 * bytes and others as code points, through the same templates. For each pair of stretches, the
 * matcher finds the longest block, grows it at both ends, then counts what matches before and
 * after it. One scratch buffer per thread serves all these searches, since each is done with it
 * before the next begins.
 */
#include "vesko_play/support/sequence_ratio.h"

#include "vesko_play/support/text.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace vesko {
namespace {

constexpr std::size_t LONG_TEXT = 200;

struct Block {
    std::size_t first = 0;
    std::size_t second = 0;
    std::size_t length = 0;
};

template <typename Char>
class BlockMatcher {
public:
    using Text = std::basic_string_view<Char>;

    /// `runs` is scratch space, longer than `second`.
    BlockMatcher(Text second, std::span<std::size_t> runs) : runs_(runs)
    {
        if (second.size() < LONG_TEXT) {
            return;
        }
        std::unordered_map<Char, std::size_t> counts;
        for (const Char character : second) {
            // Equality adds a character just once, at the count that makes it popular: the fourth
            // occurrence in a text of 200. The set comes from the whole text and is kept for its
            // smaller stretches.
            if (++counts[character] == second.size() / 100 + 2) {
                popular_ += character;
            }
        }
    }

    std::size_t matched_length(Text first, Text second)
    {
        std::size_t total = 0;
        while (!first.empty() && !second.empty()) {
            // When only popular characters match, the block found is empty and lies at the start
            // of both stretches. It can still grow there over an equal beginning, so the length is
            // tested after extending.
            const Block block = extended(longest_block(first, second), first, second);
            if (block.length == 0) {
                break;
            }
            total +=
                block.length + matched_length(first.substr(0, block.first), second.substr(0, block.second));
            first.remove_prefix(block.first + block.length);
            second.remove_prefix(block.second + block.length);
        }
        return total;
    }

private:
    Block longest_block(Text first, Text second)
    {
        Block best;
        std::fill_n(runs_.begin(), second.size(), 0);
        for (std::size_t i = 0; i < first.size(); ++i) {
            const bool usable = popular_.find(first[i]) == Text::npos;
            // runs_[j] is the length of the equal run that ends at second[j] and at the previous i.
            std::size_t before = 0;
            for (std::size_t j = 0; j < second.size(); ++j) {
                const std::size_t run = usable && first[i] == second[j] ? before + 1 : 0;
                // One row is enough for the table of runs: the old value is saved before it is
                // overwritten, as the next j needs it. For "xab" and "ab", the run of 1 at "a"
                // becomes 2 at "b", giving the block {1, 0, 2}.
                before = runs_[j];
                runs_[j] = run;
                if (run > best.length) {
                    best = {i + 1 - run, j + 1 - run, run};
                }
            }
        }
        return best;
    }

    static Block extended(Block block, Text first, Text second)
    {
        while (block.first > 0 && block.second > 0 && first[block.first - 1] == second[block.second - 1]) {
            block = {block.first - 1, block.second - 1, block.length + 1};
        }
        while (block.first + block.length < first.size() && block.second + block.length < second.size()
               && first[block.first + block.length] == second[block.second + block.length]) {
            ++block.length;
        }
        return block;
    }

    std::span<std::size_t> runs_;
    std::basic_string<Char> popular_;
};

template <typename Char>
double ratio(std::basic_string_view<Char> first, std::basic_string_view<Char> second)
{
    // Avoids dividing zero by zero below.
    if (first.empty() && second.empty()) {
        return 1.0;
    }
    thread_local std::vector<std::size_t> runs;
    runs.resize(std::max(runs.size(), second.size() + 1));
    const std::size_t matched = BlockMatcher<Char>(second, runs).matched_length(first, second);
    // "abcd" and "bcde" share "bcd", which gives 2 * 3 / 8 = 0.75.
    return 2.0 * static_cast<double>(matched) / static_cast<double>(first.size() + second.size());
}

} // namespace

double sequence_ratio(std::string_view first, std::string_view second)
{
    if (text::is_ascii(first) && text::is_ascii(second)) {
        return ratio(first, second);
    }
    return ratio<char32_t>(text::code_points(first), text::code_points(second));
}

} // namespace vesko
