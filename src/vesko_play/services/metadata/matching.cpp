/*
 * Scores how well a search result fits the wanted title and year, and picks a winner or none.
 * score_title_year takes up to 0.72 from title_similarity, which compares normalized titles, and
 * then adjusts for the year. choose_candidate looks at the finished scores alone.
 */
#include "vesko_play/services/metadata/matching.h"

#include "vesko_play/support/sequence_ratio.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

namespace vesko::metadata {
namespace {

constexpr text::Fold TITLE_KEY{.form = text::Fold::Form::Compatibility,
                               .separators = text::Fold::Separators::AsciiWords};
constexpr double AMBIGUITY_MARGIN = 0.06;

using WordSet = std::set<std::string_view>;

// The set holds views, so the text behind `title` must outlive it.
WordSet distinct_words(std::string_view title)
{
    const auto words = text::split_words(title);
    return {words.begin(), words.end()};
}

double word_overlap(const WordSet& left, const WordSet& right)
{
    // Shared words over all distinct words: "a b c" and "b c d" share 2 of 4, which gives 0.5. One
    // set must have a word, or this divides zero by zero; title_similarity sees to that.
    const auto shared =
        static_cast<double>(std::ranges::count_if(left, [&](auto word) { return right.contains(word); }));
    return shared / (static_cast<double>(left.size() + right.size()) - shared);
}

} // namespace

std::string normalize_title(std::string_view value)
{
    return text::fold(value, TITLE_KEY);
}

double title_similarity(std::string_view query, std::span<const std::string> candidates)
{
    const std::string wanted = normalize_title(query);
    // Without this, a query that folds to nothing would equal a candidate that also does, and
    // score 1.
    if (wanted.empty()) {
        return 0.0;
    }
    const WordSet wanted_words = distinct_words(wanted);

    double best = 0.0;
    for (const std::string& candidate : candidates) {
        const std::string title = normalize_title(candidate);
        if (title == wanted) {
            return 1.0;
        }
        const WordSet words = distinct_words(title);
        const double ratio = sequence_ratio(wanted, title);
        // Between two single words that differ, the overlap is 0, and mixing it in would punish a
        // small spelling difference: a ratio of 0.9 would fall to 0.585.
        const bool single_words = wanted_words.size() == 1 && words.size() == 1;
        best = std::max(best, single_words ? ratio : ratio * 0.65 + word_overlap(wanted_words, words) * 0.35);
    }
    return best;
}

double score_title_year(std::string_view query_title, std::optional<int> query_year,
                        std::span<const std::string> candidate_titles, std::optional<int> candidate_year)
{
    // With an exact title, the same year gives 1.0, one year off 0.84, no year in the query 0.80,
    // and a year that only the candidate lacks 0.72.
    double score = title_similarity(query_title, candidate_titles) * 0.72;
    if (!query_year) {
        score += 0.08;
    } else if (candidate_year) {
        const int distance = std::abs(*query_year - *candidate_year);
        if (distance <= 1) {
            score += distance == 0 ? 0.28 : 0.12;
        } else {
            // Two years off costs 0.24; from seven years on the cost stays at 0.42.
            score -= std::min(0.42, 0.16 + distance * 0.04);
        }
    }
    return std::clamp(score, 0.0, 1.0);
}

std::optional<Candidate> choose_candidate(std::vector<Candidate> candidates, double threshold,
                                          bool year_known)
{
    std::ranges::stable_sort(candidates, std::greater(), &Candidate::score);
    if (candidates.empty() || candidates[0].score < threshold) {
        return std::nullopt;
    }
    // Without a year, 0.80 against 0.75 is refused; with one, even a tie goes to the first.
    if (!year_known && candidates.size() > 1
        && candidates[0].score - candidates[1].score < AMBIGUITY_MARGIN) {
        return std::nullopt;
    }
    return candidates[0];
}

} // namespace vesko::metadata
