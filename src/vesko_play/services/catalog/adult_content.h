#pragma once

/// Recognises adult content from the words of a label or of an item. It errs on the safe side.

#include "vesko_play/services/catalog/catalog_item.h"

#include <string_view>

namespace vesko {

[[nodiscard]] bool is_adult_category(std::string_view label);

/// Whether the item's category, genre, title, name or keywords are adult. A listed item has
/// `ItemFacts::adult`.
[[nodiscard]] bool is_adult_item(const CatalogItem& item);

} // namespace vesko
