#pragma once

/// Single records to and from the dynamic JSON value. Whole lists go through `catalog_document.h`.

#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/support/value.h"

namespace vesko {

/// An object with exactly the keys that the record carries.
[[nodiscard]] Json item_to_json(const CatalogItem& item);
[[nodiscard]] Json item_to_json(const EpisodeItem& episode);

/// Never fails. A value of another type is read as its field's type (a title 1917 as "1917", a year "2019" as
/// 2019, what is null or unreadable as empty), a list field that holds no list stays absent, episodes that
/// are no objects are left out, and anything but an object gives a record without keys.
[[nodiscard]] CatalogItem item_from_json(const Json& object);
[[nodiscard]] EpisodeItem episode_from_json(const Json& object);

} // namespace vesko
