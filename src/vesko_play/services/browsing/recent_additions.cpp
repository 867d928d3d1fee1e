/*
 * Collects candidates from both lists on their facts alone, sorts them newest first, then has the
 * version grouping cut them to one per work. Sorting comes first because KeepVersion::First makes
 * the choice depend on the order of the input.
 */
#include "vesko_play/services/browsing/recent_additions.h"

#include "vesko_play/services/catalog/title_versions.h"
#include "vesko_play/support/sorting.h"

#include <cstdint>
#include <tuple>

namespace vesko {
namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86'400;

} // namespace

std::vector<Position> recent_additions(const Catalog& catalog, const Clock& clock)
{
    // Without this bound, a stamp far in the future would head the shelf.
    const std::int64_t latest = clock.unix_seconds() + SECONDS_PER_DAY;
    std::vector<Position> dated;
    for (const ItemKind kind : {ItemKind::Movie, ItemKind::Series}) {
        const ItemList& items = catalog.list(kind);
        for (ItemIndex index = 0; index < items.size(); ++index) {
            const ItemFacts& facts = items.facts(index);
            const std::int64_t added = facts.order.added_seconds;
            if (facts.titled && !facts.adult && added > 0 && added <= latest) {
                dated.push_back({kind, index});
            }
        }
    }

    // Stamps 86'400 and 90'000 are both day 1, so the copy decides before the time; 86'399 is day
    // 0 and follows both.
    const auto shelf_key = [&](Position position) {
        const OrderingFacts& order = catalog.facts(position).order;
        return std::tuple(order.added_seconds / SECONDS_PER_DAY, order.copy, order.added_seconds);
    };
    const auto version_of = [&](Position position) { return catalog.facts(position).version; };
    return organize_versions(sorted_by<Direction::Descending>(dated, shelf_key), version_of,
                             KeepVersion::First)
        .representatives;
}

} // namespace vesko
