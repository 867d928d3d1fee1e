#include "vesko_play/services/browsing/catalog_ordering.h"

#include "vesko_play/services/browsing/title_key.h"
#include "vesko_play/support/sorting.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace vesko {
namespace {

/// 0 for a cinema copy up to 3 for high and premium alike.
int picture_class(const ItemFacts& facts)
{
    return static_cast<int>(std::min(facts.order.quality, QualityRank::High));
}

/// Ascending, so whatever is better when greater is negated.
auto new_high_quality_sort_key(const ItemFacts& facts)
{
    const OrderingFacts& order = facts.order;
    const int standing =
        (facts.version.priority.rank() * 4 + picture_class(facts)) * 2 + (order.added_stamp > 0 ? 1 : 0);
    const std::int64_t quality_and_year =
        static_cast<std::int64_t>(order.quality) * 10'000 + std::max(0, order.year);
    return std::tuple(-standing, -order.newness, -quality_and_year,
                      order.typed_as_series ? -order.rating : 0.0, TitleKey::of_title_or_name(facts));
}

std::vector<ItemIndex> sort_items(const ItemList& items, std::vector<ItemIndex> indexes,
                                  std::string_view ordering)
{
    if (ordering == DEFAULT_CATALOG_ORDERING) {
        return sorted_by(indexes,
                         [&](ItemIndex index) { return new_high_quality_sort_key(items.facts(index)); });
    }
    if (ordering == "Melhor avaliadas" || ordering == "Melhor avaliados") {
        return sorted_by<Direction::Descending>(
            indexes, [&](ItemIndex index) { return items.facts(index).order.rating; });
    }
    if (ordering == "A–Z") {
        return sorted_by(indexes, [&](ItemIndex index) { return TitleKey::of_title(items.facts(index)); });
    }
    if (ordering == "Mais recentes") {
        return sorted_by<Direction::Descending>(
            indexes, [&](ItemIndex index) { return items.facts(index).order.year; });
    }
    return indexes;
}

} // namespace

std::vector<ItemIndex> ordered_items(const ItemList& items, const CatalogView& view)
{
    const CategoryFilter category(view.category);
    const bool any_status = view.status == ALL_STATUSES;
    std::vector<ItemIndex> kept = items.indexes_where([&](ItemIndex index) {
        return category.matches(items, index) && (any_status || items[index].status.view() == view.status);
    });
    return fold_versions(items, sort_items(items, std::move(kept), view.ordering));
}

std::vector<ItemIndex> fold_versions(const ItemList& items, const std::vector<ItemIndex>& indexes)
{
    return organize_versions(indexes, [&](ItemIndex index) { return items.facts(index).version; }).joined();
}

int catalog_quality_priority(const ItemFacts& facts)
{
    return (facts.version.priority.has_cover ? 4 : 0) + picture_class(facts);
}

} // namespace vesko
