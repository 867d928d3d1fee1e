#include "vesko_play/services/browsing/word_similarity.h"

#include "vesko_play/support/text.h"

#include <algorithm>

namespace vesko {
namespace {

constexpr std::size_t SHORT_TOKEN_LENGTH = 5;
constexpr double PART_SIMILARITY = 0.9;

/// The Levenshtein distance, or `limit + 1` when it is greater than `limit`. For the one or two edits that a
/// search allows, trying each of them beats filling a table.
std::size_t bounded_edit_distance(std::string_view first, std::string_view second, std::size_t limit)
{
    const auto [shorter, longer] = std::minmax({first.size(), second.size()});
    if (longer - shorter > limit) {
        return limit + 1;
    }
    const auto common = static_cast<std::size_t>(std::ranges::mismatch(first, second).in1 - first.begin());
    if (common == shorter) {
        return longer - shorter;
    }
    if (limit == 0) {
        return 1;
    }
    const auto after_edit = [&](std::size_t skip_first, std::size_t skip_second) {
        return bounded_edit_distance(first.substr(common + skip_first), second.substr(common + skip_second),
                                     limit - 1);
    };
    return 1 + std::min({after_edit(1, 1), after_edit(1, 0), after_edit(0, 1)});
}

} // namespace

double token_score(std::string_view token, std::string_view word)
{
    if (token == word) {
        return 1.0;
    }
    const auto [shorter, longer] = std::minmax({token.size(), word.size()});
    if (shorter >= MIN_PART_LENGTH && text::contains(word, token)) {
        return PART_SIMILARITY;
    }
    // A word inside the token is the token with letters missing, and is worth what they leave: "lesa" is
    // little of "lesagra", far less than a slip in one letter of it.
    if (shorter >= MIN_PART_LENGTH && text::contains(token, word)) {
        return 1.0 - static_cast<double>(longer - shorter) / static_cast<double>(longer);
    }
    if (shorter == 0 || token.front() != word.front()) {
        return 0.0;
    }
    const std::size_t allowed_distance = token.size() <= SHORT_TOKEN_LENGTH ? 1 : 2;
    const std::size_t distance = bounded_edit_distance(token, word, allowed_distance);
    return distance <= allowed_distance ? 1.0 - static_cast<double>(distance) / static_cast<double>(longer)
                                        : 0.0;
}

WordOutline::WordOutline(std::string_view word) : first_(word.front())
{
    for (const char letter : word) {
        letters_ |= std::uint64_t{1} << (letter >= 'a' ? letter - 'a' + 10 : letter - '0');
    }
}

} // namespace vesko
