#pragma once

/// Finds the titles that share their genres with a given one.

#include "vesko_play/services/catalog/item_list.h"

#include <vector>

namespace vesko {

/// Up to twelve of `items`, those that share most first. Animation relates only to animation, adult titles
/// only to adult ones, and a title of a distinctive genre only to those that share such a genre. `item` need
/// not be in the list. Quick enough for the GUI thread.
[[nodiscard]] std::vector<ItemIndex> related_titles(const ItemList& items, const CatalogItem& item);

} // namespace vesko
