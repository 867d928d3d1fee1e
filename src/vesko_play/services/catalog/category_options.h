#pragma once

/// The category lists above the grids, and the filter that selects what each option counted.

#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/catalog/item_list.h"
#include "vesko_play/support/value.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

/// The category value that selects everything but adult items.
inline constexpr std::string_view ALL_CATEGORIES = "Todos";

struct CategoryOption {
    std::string value; ///< What the interface hands back to select it.
    std::string label;
    std::int64_t count = 0;
    bool adult = false;
    std::string group = {}; ///< "Geral", "Gêneros" or "Coleções"; empty in a list without groups.
    bool group_start = false;

    friend bool operator==(const CategoryOption&, const CategoryOption&) = default;
};

/// "Todos", then one option for each value of `field` (`&CatalogItem::category` for channels), adult ones
/// last. With `series_genres_first`, genres come before other collections and streaming platforms after them.
[[nodiscard]] std::vector<CategoryOption> build_category_options(const ItemList& items,
                                                                 SharedText CatalogItem::*field,
                                                                 bool series_genres_first = false);

/// For films and series: "Todos", the derived genres, then the provider's collections that name no genre.
[[nodiscard]] std::vector<CategoryOption> build_content_category_options(const ItemList& items);

/// The list as the interface reads it; `group` and `groupStart` only in a list with groups.
[[nodiscard]] Json category_options_to_json(std::span<const CategoryOption> options);

/// Selects the films or series of one option. Make it once and ask it about each item: it reads only facts.
class CategoryFilter {
public:
    explicit CategoryFilter(std::string_view category);

    [[nodiscard]] bool matches(const ItemList& items, ItemIndex index) const;

private:
    enum class Selects : std::uint8_t { All, Genre, Collection };

    Selects selects_ = Selects::Collection;
    std::string name_;
    GenreMask genre_ = 0;
    bool adult_ = false;
};

/// The same test for one record outside any list.
[[nodiscard]] bool item_matches_category(const CatalogItem& item, std::string_view category);

} // namespace vesko
