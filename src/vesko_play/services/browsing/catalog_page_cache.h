#pragma once

/// Cuts pages out of the ordered views of one list, and keeps the last few views so that paging only slices.
/// Each sort of the whole list is kept too, with the view of everything in it, so that a new view only
/// filters and folds versions.

#include "vesko_play/services/browsing/catalog_ordering.h"
#include "vesko_play/services/catalog/item_list.h"
#include "vesko_play/support/lru_cache.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace vesko {

struct CatalogPage {
    std::vector<ItemIndex> items;
    std::size_t total = 0; ///< Over all pages of the view.
    std::size_t page = 0;  ///< The page actually cut.

    friend bool operator==(const CatalogPage&, const CatalogPage&) = default;
};

/// Pages that a grid lacks to go on from the cards it shows, cut from a view in an order since changed.
struct CaughtUpPages {
    CatalogPage pages; ///< What they hold that the grid does not show, in order; `page` is the last one cut.
    std::vector<ItemIndex> gone; ///< Of those the grid shows, the ones that the view no longer holds.

    friend bool operator==(const CaughtUpPages&, const CaughtUpPages&) = default;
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

    /// Pages `first` to `last`, for a grid that shows `shown` from page `first` on.
    [[nodiscard]] CaughtUpPages catch_up(int first, int last, int page_size, const CatalogView& view,
                                         std::span<const ItemIndex> shown);

    /// Drops every view and serves `items` from now on. A view being computed still answers its own call,
    /// but is not kept.
    void invalidate(ItemList items);

    /// Brings each sort that a grid offers, and the view of everything in it, up to date with the list: sorts
    /// it, or mends it where records were replaced. Takes a while.
    void sort_ahead();

    /// The views kept, most recently used first.
    [[nodiscard]] std::vector<CatalogView> cached_views() const;

private:
    using Order = std::shared_ptr<const std::vector<ItemIndex>>;

    /// The whole list in one sort, as it was when sorted.
    struct Sorted {
        ItemList items;
        Order order;
        Order everything; ///< The view of every category and status, once made.
    };

    static constexpr std::size_t MAX_VIEWS = 4;

    /// An order and the list that it orders.
    struct View {
        ItemList items;
        Order order;
    };

    [[nodiscard]] View view_of(const CatalogView& view);
    /// The sort of `items`, from the kept one; none if that sort is not kept and `make` is false.
    [[nodiscard]] std::optional<Sorted> sorted_for(const ItemList& items, CatalogSort sort, bool make);
    /// Keeps `sorted` if it is of the list served now.
    void keep(CatalogSort sort, const Sorted& sorted);

    mutable std::mutex mutex_;
    ItemList items_;
    LruCache<CatalogView, Order> views_{MAX_VIEWS};
    std::map<CatalogSort, Sorted> sorts_;
    std::uint64_t revision_ = 0;
};

} // namespace vesko
