#include "vesko_play/services/browsing/catalog_page_cache.h"

#include <algorithm>
#include <span>
#include <utility>

namespace vesko {
namespace {

constexpr int MAX_PAGE_SIZE = 60;

CatalogPage page_slice(std::span<const ItemIndex> ordered, int page, int page_size)
{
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
    return page_slice(*order_of(view), page, page_size);
}

void CatalogPageCache::invalidate(ItemList items)
{
    const std::lock_guard lock(mutex_);
    std::swap(items_, items);
    views_.clear();
    ++revision_;
}

std::vector<CatalogView> CatalogPageCache::cached_views() const
{
    const std::lock_guard lock(mutex_);
    return views_.keys();
}

CatalogPageCache::Order CatalogPageCache::order_of(const CatalogView& view)
{
    std::unique_lock lock(mutex_);
    if (const auto kept = views_.find(view)) {
        return *kept;
    }
    const ItemList items = items_;
    const std::uint64_t revision = revision_;

    lock.unlock();
    Order order = std::make_shared<const std::vector<ItemIndex>>(ordered_items(items, view));
    lock.lock();

    if (revision == revision_) {
        views_.store(view, order);
    }
    return order;
}

} // namespace vesko
