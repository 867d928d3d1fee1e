#pragma once

/// One film of the global weekly ranking, with the other titles under which a catalogue may hold it.

#include "vesko_play/support/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesko {

/// The ten places of the ranking, and a reserve for those that a catalogue lacks.
inline constexpr std::size_t TOP_TEN_RESERVE_SIZE = 20;

/// A film that the ranked title may stand for.
struct LocalizedCandidate {
    std::vector<std::string> aliases;
    std::optional<std::string> wikidata_id;
    std::optional<int> year;

    friend bool operator==(const LocalizedCandidate&, const LocalizedCandidate&) = default;
};

struct WeeklyTopTenRecord {
    std::int64_t rank = 0;
    std::string title; ///< Trimmed.
    std::string week;  ///< As the publisher writes it.
    std::int64_t views = 0;
    std::string language; ///< "Inglês" or "Outros idiomas".
    std::string source;

    // Known once a single film was identified. The aliases begin with `title`.
    std::optional<std::vector<std::string>> aliases;
    std::optional<int> year;
    std::optional<std::string> wikidata_id;

    /// Set when several films bear exactly this title.
    std::vector<std::string> candidate_entity_ids;
    /// The best first.
    std::vector<LocalizedCandidate> localized_candidates;

    friend bool operator==(const WeeklyTopTenRecord&, const WeeklyTopTenRecord&) = default;
};

using WeeklyTopTen = std::vector<WeeklyTopTenRecord>;

/// What is not known has no key.
[[nodiscard]] Json top_ten_record_to_json(const WeeklyTopTenRecord& record);
/// Never fails: a member of another type reads as not known.
[[nodiscard]] WeeklyTopTenRecord top_ten_record_from_json(const Json& object);

} // namespace vesko
