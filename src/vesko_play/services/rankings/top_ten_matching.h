#pragma once

/// Finds the films of the global weekly ranking in a catalogue, whose titles may be translated or tagged.

#include "vesko_play/services/catalog/item_list.h"
#include "vesko_play/services/rankings/weekly_top_ten_record.h"
#include "vesko_play/support/clock.h"

#include <span>
#include <string>
#include <vector>

namespace vesko {

struct GlobalRankingRow {
    /// The place among the rows, without gaps; the global one is `record.rank`.
    int rank = 0;
    WeeklyTopTenRecord record;
    ItemIndex film = 0;
    /// The catalogue's own title, without its year and tags.
    std::string display_title;
};

/// Up to ten rows, in ranking order, for the films that `filmes` really holds. An equal title comes first, a
/// word-by-word translation only when it is beyond doubt. Known years must agree within one, and an adult
/// film never matches. It reads every title, so it belongs on a worker.
[[nodiscard]] std::vector<GlobalRankingRow>
cruzar_top_10_com_catalogo(std::span<const WeeklyTopTenRecord> ranking, const ItemList& filmes,
                           const Clock& clock);

} // namespace vesko
