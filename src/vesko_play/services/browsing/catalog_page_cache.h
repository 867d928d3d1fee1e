#pragma once

/// Cuts pages out of the ordered views of one list, and keeps the last few views so that paging only slices.

#include "vesko_play/services/browsing/catalog_ordering.h"
#include "vesko_play/services/catalog/item_list.h"
#include "vesko_play/support/lru_cache.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace vesko {

struct CatalogPage {
    std::vector<ItemIndex> items;
    std::size_t total = 0; ///< Over all pages of the view.
    std::size_t page = 0;  ///< The page actually cut.

    friend bool operator==(const CatalogPage&, const CatalogPage&) = default;
};

/// Pages count from 0 and hold 1 to 60 items; a number or a size out of range is taken as the nearest one.
[[nodiscard]] CatalogPage paginate_catalog(const ItemList& items, int page, int page_size,
                                           const CatalogView& view = {});

/// Cheap to construct, and usable from any number of threads at once.
class CatalogPageCache {
public:
    explicit CatalogPageCache(ItemList items);

    /// As `paginate_catalog`.
    [[nodiscard]] CatalogPage page(int page, int page_size, const CatalogView& view = {});

    /// Drops every view and serves `items` from now on. A view being computed still answers its own call,
    /// but is not kept.
    void invalidate(ItemList items);

    /// The views kept, most recently used first.
    [[nodiscard]] std::vector<CatalogView> cached_views() const;

private:
    using Order = std::shared_ptr<const std::vector<ItemIndex>>;

    static constexpr std::size_t MAX_VIEWS = 4;

    [[nodiscard]] Order order_of(const CatalogView& view);

    mutable std::mutex mutex_;
    ItemList items_;
    LruCache<CatalogView, Order> views_{MAX_VIEWS};
    std::uint64_t revision_ = 0;
};

} // namespace vesko
