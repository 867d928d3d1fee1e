#pragma once

/// Filters a list of films or series and puts it in the order in which a grid shows it.

#include "vesko_play/services/catalog/category_options.h"
#include "vesko_play/services/catalog/item_list.h"
#include "vesko_play/services/catalog/title_versions.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

inline constexpr std::string_view DEFAULT_CATALOG_ORDERING = "Novidades em alta qualidade";
/// The status value that selects every status.
inline constexpr std::string_view ALL_STATUSES = "Todas";

/// What a grid shows, in the interface's own words.
struct CatalogView {
    std::string category{ALL_CATEGORIES};
    std::string status{ALL_STATUSES};
    /// Also "Melhor avaliadas", "Melhor avaliados", "A–Z" and "Mais recentes"; any other text sorts nothing.
    std::string ordering{DEFAULT_CATALOG_ORDERING};

    friend bool operator==(const CatalogView&, const CatalogView&) = default;
};

/// Whether an item belongs to a view, whatever its order. Holds the list by reference.
class ViewFilter {
public:
    ViewFilter(const ItemList& items, const CatalogView& view);

    [[nodiscard]] bool operator()(ItemIndex index) const;

private:
    const ItemList& items_;
    std::string_view status_;
    CategoryFilter category_;
    bool any_status_;
};

/// How an ordering sorts. Two orderings of one sort give the same grid.
enum class CatalogSort : std::uint8_t { None, NewInHighQuality, Rating, Title, Year };

[[nodiscard]] CatalogSort catalog_sort_of(std::string_view ordering);

/// Every index of `items` in that sort; equal ones keep the order of the list. A view that filters this keeps
/// its order, which is what spares sorting each category anew.
[[nodiscard]] std::vector<ItemIndex> sorted_indexes(const ItemList& items, CatalogSort sort);

/// Puts each of `changed`, whose records were replaced, in its new place in `sorted`, which then is what
/// `sorted_indexes` gives. `changed` is ascending.
void resort(const ItemList& items, std::vector<ItemIndex>& sorted, std::span<const ItemIndex> changed,
            CatalogSort sort);

/// Every item of the view once: the best version of each work first, then all the other versions.
[[nodiscard]] std::vector<ItemIndex> ordered_items(const ItemList& items, const CatalogView& view);

/// The same, from `sorted_indexes` in the sort of the view's ordering.
[[nodiscard]] std::vector<ItemIndex> ordered_items(const ItemList& items, const CatalogView& view,
                                                   std::span<const ItemIndex> sorted);

/// Puts the best version of each work in the place of the work's first item, and the other versions last.
[[nodiscard]] std::vector<ItemIndex> fold_versions(const ItemList& items,
                                                   const std::vector<ItemIndex>& indexes);

/// The greater is the better: a cover counts most, then the picture, where premium is no more than high.
[[nodiscard]] int catalog_quality_priority(const ItemFacts& facts);

} // namespace vesko
