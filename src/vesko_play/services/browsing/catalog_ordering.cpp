/*
 * Turns a catalogue view into a list of item indexes: filtered, sorted, and with versions folded
 * last. One way sorts what the view keeps; the other filters an order sorted beforehand, which
 * `sorted_indexes` builds and `resort` repairs after some items have changed. Full sorting and
 * repair both take their key and direction from `with_sort_key`, so the two cannot drift apart in
 * what they compare.
 */
#include "vesko_play/services/browsing/catalog_ordering.h"

#include "vesko_play/services/browsing/title_key.h"
#include "vesko_play/support/sorting.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <iterator>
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
    // Each factor leaves room for the lesser criteria, so the priority's rank decides first, then
    // the picture, then having a date of addition. The best of rank 1 is (1 * 4 + 3) * 2 + 1 = 15,
    // still below the least of rank 2, (2 * 4 + 0) * 2 = 16.
    const int standing =
        (facts.version.priority.rank() * 4 + picture_class(facts)) * 2 + (order.added_stamp > 0 ? 1 : 0);
    // A four-digit year cannot outweigh a step in quality: quality 3 from 2024 gives 32,024, and
    // quality 2 ends at 29,999. A negative year counts as 0.
    const std::int64_t quality_and_year =
        static_cast<std::int64_t>(order.quality) * 10'000 + std::max(0, order.year);
    // Compared from left to right, each part deciding only when those before it are equal. The
    // rating counts for series alone; the others share 0.0 and go on to the title.
    return std::tuple(-standing, -order.newness, -quality_and_year,
                      order.typed_as_series ? -order.rating : 0.0, TitleKey::of_title_or_name(facts));
}

/// Calls `use<direction>(key_of)` with the key of `sort`, which is not `None`.
template <typename Use>
decltype(auto) with_sort_key(const ItemList& items, CatalogSort sort, Use&& use)
{
    // The key's type differs from sort to sort, so each branch calls its own instance of `use`.
    // They must all return the same type.
    switch (sort) {
    case CatalogSort::Rating:
        return use.template operator()<Direction::Descending>(
            [&](ItemIndex index) { return items.facts(index).order.rating; });
    case CatalogSort::Title:
        return use.template operator()<Direction::Ascending>(
            [&](ItemIndex index) { return TitleKey::of_title(items.facts(index)); });
    case CatalogSort::Year:
        return use.template operator()<Direction::Descending>(
            [&](ItemIndex index) { return items.facts(index).order.year; });
    case CatalogSort::None:
    case CatalogSort::NewInHighQuality:
        break;
    }
    return use.template operator()<Direction::Ascending>(
        [&](ItemIndex index) { return new_high_quality_sort_key(items.facts(index)); });
}

std::vector<ItemIndex> sort_items(const ItemList& items, std::vector<ItemIndex> indexes, CatalogSort sort)
{
    if (sort == CatalogSort::None) {
        return indexes;
    }
    return with_sort_key(items, sort, [&]<Direction direction>(const auto& key_of) {
        return sorted_by<direction>(indexes, key_of);
    });
}

} // namespace

ViewFilter::ViewFilter(const ItemList& items, const CatalogView& view)
    : items_(items), status_(view.status), category_(view.category), any_status_(view.status == ALL_STATUSES)
{}

bool ViewFilter::operator()(ItemIndex index) const
{
    // With all statuses chosen, the item's own status is not looked at.
    return category_.matches(items_, index) && (any_status_ || items_[index].status.view() == status_);
}

CatalogSort catalog_sort_of(std::string_view ordering)
{
    if (ordering == DEFAULT_CATALOG_ORDERING) {
        return CatalogSort::NewInHighQuality;
    }
    if (ordering == "Melhor avaliadas" || ordering == "Melhor avaliados") {
        return CatalogSort::Rating;
    }
    if (ordering == "A–Z") {
        return CatalogSort::Title;
    }
    // An ordering that is not recognised leaves the items as the list has them.
    return ordering == "Mais recentes" ? CatalogSort::Year : CatalogSort::None;
}

std::vector<ItemIndex> sorted_indexes(const ItemList& items, CatalogSort sort)
{
    return sort_items(items, items.indexes_where([](ItemIndex) { return true; }), sort);
}

// `changed` must be ascending, for the binary search, and free of duplicates, which would be
// inserted twice. Apart from the changed items, `sorted` must already be in the order of `sort`.
void resort(const ItemList& items, std::vector<ItemIndex>& sorted, std::span<const ItemIndex> changed,
            CatalogSort sort)
{
    if (sort == CatalogSort::None || changed.empty()) {
        return;
    }
    // All changed items leave before any returns: they stand where their old keys put them, and
    // the search for a place below needs the rest in order.
    std::erase_if(sorted, [&](ItemIndex index) { return std::ranges::binary_search(changed, index); });
    with_sort_key(items, sort, [&]<Direction direction>(const auto& key_of) {
        for (const ItemIndex index : changed) {
            const auto key = key_of(index);
            // Equal keys go by index. By descending rating, item 5 rated 8 lands after an item
            // rated 9 and before item 7, also rated 8. Inserting at once keeps the order whole for
            // the next changed item.
            const auto place = std::ranges::partition_point(sorted, [&](ItemIndex other) {
                const auto order =
                    direction == Direction::Ascending ? key_of(other) <=> key : key <=> key_of(other);
                return std::is_eq(order) ? other < index : std::is_lt(order);
            });
            sorted.insert(place, index);
        }
    });
}

// Filters first, so that only the items the view keeps are sorted.
std::vector<ItemIndex> ordered_items(const ItemList& items, const CatalogView& view)
{
    return fold_versions(items, sort_items(items, items.indexes_where(ViewFilter(items, view)),
                                           catalog_sort_of(view.ordering)));
}

// `view.ordering` is not consulted: the result follows `sorted`, which the caller must have sorted
// to match. Each index in it must lie within `items`.
std::vector<ItemIndex> ordered_items(const ItemList& items, const CatalogView& view,
                                     std::span<const ItemIndex> sorted)
{
    // Filtered in the order of the list, which reads the facts one after the other rather than all over.
    const ViewFilter keeps(items, view);
    std::vector<bool> kept_at(items.size());
    for (ItemIndex index = 0; index < kept_at.size(); ++index) {
        kept_at[index] = keeps(index);
    }
    std::vector<ItemIndex> kept;
    std::ranges::copy_if(sorted, std::back_inserter(kept), [&](ItemIndex index) { return kept_at[index]; });
    return fold_versions(items, kept);
}

std::vector<ItemIndex> fold_versions(const ItemList& items, const std::vector<ItemIndex>& indexes)
{
    return organize_versions(indexes, [&](ItemIndex index) { return items.facts(index).version; }).joined();
}

int catalog_quality_priority(const ItemFacts& facts)
{
    // A cover is worth 4, more than the best picture class, 3, so any item with a cover comes
    // before any without; the result runs from 0 to 7.
    return (facts.version.priority.has_cover ? 4 : 0) + picture_class(facts);
}

} // namespace vesko
