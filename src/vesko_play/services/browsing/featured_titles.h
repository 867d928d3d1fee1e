#pragma once

/// Chooses the title that a screen shows large: on opening a list, and when the interface steps on.

#include "vesko_play/services/browsing/featured_rotation_store.h"
#include "vesko_play/services/catalog/item_list.h"

#include <optional>
#include <span>
#include <string_view>

namespace vesko {

/// Whether the item carries the web address of a wide picture.
[[nodiscard]] bool has_backdrop(const CatalogItem& item);

/// The next in turn of the twelve newest non-adult works, kept to those with the best artwork among them.
[[nodiscard]] std::optional<ItemIndex> choose_recent_featured(const ItemList& items,
                                                              const FeaturedRotationStore& store,
                                                              std::string_view source_fingerprint,
                                                              std::string_view content_type);

/// The title after `current_id` among the first cards on show that have artwork, backdrops first; nothing
/// when there is no other.
[[nodiscard]] std::optional<ItemIndex>
next_featured(const ItemList& items, std::span<const ItemIndex> visible, std::string_view current_id);

} // namespace vesko
