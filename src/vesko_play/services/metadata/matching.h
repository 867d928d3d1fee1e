#pragma once

/// Decides which of a source's search results, if any, is the work that was asked for.

#include "vesko_play/support/value.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesko::metadata {

/// Lower-case ASCII words and digits. It is also the key of the cache: changing it orphans the stored rows.
std::string normalize_title(std::string_view value);

/// From 0 to 1: how close `query` is to the closest of one work's titles.
double title_similarity(std::string_view query, std::span<const std::string> candidates);

/// From 0 to 1. The title dominates; the year confirms it or counts against it.
double score_title_year(std::string_view query_title, std::optional<int> query_year,
                        std::span<const std::string> candidate_titles, std::optional<int> candidate_year);

/// One search result. It points into the source's answer.
struct Candidate {
    double score = 0.0;
    const Json* record = nullptr;
};

/// The best candidate, the earliest of equals, when it reaches `threshold`. Without a year to tell namesakes
/// apart it must also be clearly ahead of the next one: no answer is better than a guess.
std::optional<Candidate> choose_candidate(std::vector<Candidate> candidates, double threshold,
                                          bool year_known);

} // namespace vesko::metadata
