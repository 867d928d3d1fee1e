#pragma once

/// The rules that give a ranked film its other titles: from Wikidata's entities, and from a short table.

#include "vesko_play/services/rankings/weekly_top_ten_record.h"
#include "vesko_play/support/value.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

/// Without empty texts and repeats, in the order given.
[[nodiscard]] std::vector<std::string> distinct_texts(std::vector<std::string> texts);

/// The films among `entity_ids` whose titles match `title` well enough, the best first. A later place in the
/// list counts against a film. `entities` is an object with an entity under each identifier.
[[nodiscard]] std::vector<LocalizedCandidate>
confident_films(std::string_view title, std::span<const std::string> entity_ids, const Json& entities);

/// Puts a candidate first for the few titles whose local names are confirmed.
void apply_verified_localizations(WeeklyTopTen& records);

} // namespace vesko
