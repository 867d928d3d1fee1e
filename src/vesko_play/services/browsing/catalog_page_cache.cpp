/*
 * Serves pages of filtered, sorted views of a list, working on copies taken under one mutex so
 * that sorting and folding run outside it. A page request goes to view_of, which finds a kept view
 * or builds one through sorted_for and ordered_items, and page_slice then cuts it. Replacing the
 * list drops the views but leaves the sorts, which are mended or redone when next asked for. Late
 * results are kept out by revision_ for views and by changed_since for sorts.
 */
#include "vesko_play/services/browsing/catalog_page_cache.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <utility>

namespace vesko {
namespace {

constexpr int MAX_PAGE_SIZE = 60;
/// The sorts of the orderings that a grid offers.
constexpr CatalogSort GRID_SORTS[] = {CatalogSort::NewInHighQuality, CatalogSort::Year, CatalogSort::Rating,
                                      CatalogSort::Title};
/// Beyond so many replaced records in a thousand, sorting anew is quicker than mending.
constexpr std::size_t MENDED_PER_THOUSAND = 2;

bool shows_everything(const CatalogView& view)
{
    return view.category == ALL_CATEGORIES && view.status == ALL_STATUSES;
}

CatalogPage page_slice(std::span<const ItemIndex> ordered, int page, int page_size)
{
    // A size of at least 1 keeps the division below defined. With 130 items and pages of 60 the
    // last page is 129 / 60 = 2, so a request for page 9 becomes page 2, which starts at 120 and
    // holds 10 items.
    const auto size = static_cast<std::size_t>(std::clamp(page_size, 1, MAX_PAGE_SIZE));
    const std::size_t last_page = ordered.empty() ? 0 : (ordered.size() - 1) / size;
    const std::size_t number = std::min(static_cast<std::size_t>(std::max(0, page)), last_page);
    const auto rest = ordered.subspan(number * size);
    const auto window = rest.first(std::min(size, rest.size()));
    return {.items = {window.begin(), window.end()}, .total = ordered.size(), .page = number};
}

} // namespace

CatalogPage paginate_catalog(const ItemList& items, int page, int page_size, const CatalogView& view)
{
    return page_slice(ordered_items(items, view), page, page_size);
}

CatalogPageCache::CatalogPageCache(ItemList items) : items_(std::move(items)) {}

CatalogPage CatalogPageCache::page(int page, int page_size, const CatalogView& view)
{
    return page_slice(*view_of(view).order, page, page_size);
}

CaughtUpPages CatalogPageCache::catch_up(int first, int last, int page_size, const CatalogView& view,
                                         std::span<const ItemIndex> shown)
{
    const View current = view_of(view);
    const std::vector<ItemIndex>& order = *current.order;
    const CatalogPage through = page_slice(order, last, page_size);
    const auto size = static_cast<std::size_t>(std::clamp(page_size, 1, MAX_PAGE_SIZE));
    // The last page is already clamped in `through`, so begin cannot pass end. With 130 items, a
    // size of 60 and pages 1 to 5, begin is 60 and end is 2 * 60 + 10 = 130.
    const std::size_t begin = std::min(static_cast<std::size_t>(std::max(0, first)), through.page) * size;
    const std::size_t end = through.page * size + through.items.size();

    std::vector<bool> on_show(current.items.size());
    for (const ItemIndex index : shown) {
        if (index < on_show.size()) {
            on_show[index] = true;
        }
    }
    CaughtUpPages caught_up{.pages = {.total = through.total, .page = through.page}};
    std::ranges::copy_if(std::span(order).subspan(begin, end - begin),
                         std::back_inserter(caught_up.pages.items),
                         [&](ItemIndex index) { return !on_show[index]; });
    // An item still in the view that has moved outside the cut pages is not reported as gone. The
    // bound check comes first, so the filter is not called with an index that the list lacks.
    const ViewFilter keeps(current.items, view);
    std::ranges::copy_if(shown, std::back_inserter(caught_up.gone),
                         [&](ItemIndex index) { return index >= on_show.size() || !keeps(index); });
    return caught_up;
}

void CatalogPageCache::invalidate(ItemList items)
{
    const std::lock_guard lock(mutex_);
    // The old list now sits in the parameter, which outlives the lock, so it is destroyed after
    // the mutex is released.
    std::swap(items_, items);
    views_.clear();
    ++revision_;
}

std::vector<CatalogView> CatalogPageCache::cached_views() const
{
    const std::lock_guard lock(mutex_);
    return views_.keys();
}

void CatalogPageCache::sort_ahead()
{
    std::unique_lock lock(mutex_);
    const ItemList items = items_;
    lock.unlock();
    for (const CatalogSort sort : GRID_SORTS) {
        Sorted sorted = *sorted_for(items, sort, true);
        if (!sorted.everything) {
            sorted.everything =
                std::make_shared<const std::vector<ItemIndex>>(ordered_items(items, {}, *sorted.order));
        }
        keep(sort, sorted);
    }
}

CatalogPageCache::View CatalogPageCache::view_of(const CatalogView& view)
{
    std::unique_lock lock(mutex_);
    // A view is kept only while the list that it was made from is the one served.
    if (const auto kept = views_.find(view)) {
        return {items_, *kept};
    }
    const ItemList items = items_;
    // Read under the same lock as the list: if invalidate raises it from 4 to 5 during the work
    // below, the store at the end is skipped, and the caller still gets an order that matches its
    // own list.
    const std::uint64_t revision = revision_;
    lock.unlock();

    const CatalogSort sort = catalog_sort_of(view.ordering);
    Order order;
    if (const std::optional<Sorted> sorted = sorted_for(items, sort, false)) {
        keep(sort, *sorted);
        order =
            sorted->everything && shows_everything(view)
                ? sorted->everything
                : std::make_shared<const std::vector<ItemIndex>>(ordered_items(items, view, *sorted->order));
    } else {
        order = std::make_shared<const std::vector<ItemIndex>>(ordered_items(items, view));
    }

    lock.lock();
    if (revision == revision_) {
        views_.store(view, order);
    }
    return {items, order};
}

std::optional<CatalogPageCache::Sorted> CatalogPageCache::sorted_for(const ItemList& items, CatalogSort sort,
                                                                     bool make)
{
    std::unique_lock lock(mutex_);
    const auto kept = sorts_.find(sort);
    std::optional<Sorted> sorted;
    if (kept != sorts_.end()) {
        sorted = kept->second;
    }
    lock.unlock();

    if (!sorted) {
        return make ? std::optional<Sorted>(
                   {items, std::make_shared<const std::vector<ItemIndex>>(sorted_indexes(items, sort))})
                    : std::nullopt;
    }
    const std::vector<ItemIndex> changed = items.changed_since(sorted->items);
    if (changed.empty()) {
        return sorted;
    }
    std::vector<ItemIndex> order;
    // With 10,000 items, 20 changed records are mended (20,000 <= 20,000) and 21 lead to a full
    // sort. Below 500 items a single change does.
    if (changed.size() * 1000 <= items.size() * MENDED_PER_THOUSAND) {
        order = *sorted->order;
        resort(items, order, changed, sort);
    } else {
        order = sorted_indexes(items, sort);
    }
    // `everything` is left empty because the old one was made before the change; sort_ahead fills
    // it again.
    return Sorted{items, std::make_shared<const std::vector<ItemIndex>>(std::move(order))};
}

void CatalogPageCache::keep(CatalogSort sort, const Sorted& sorted)
{
    const std::lock_guard lock(mutex_);
    // Work on an outdated copy can finish after a newer sort is in place; this test stops it from
    // overwriting that one.
    if (items_.changed_since(sorted.items).empty()) {
        sorts_.insert_or_assign(sort, sorted);
    }
}

} // namespace vesko
