#pragma once

/// Gives records what every view relies on: category, genres, adult flag, type and an ordered episode list.

#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/catalog/catalog_bundle.h"
#include "vesko_play/services/catalog/catalog_item.h"

namespace vesko {

/// For a record that was caught with a request in flight, which nothing would ever end.
void clear_loading_flags(CatalogItem& item);

/// Decorates every record and derives its facts, in one parallel pass. A record that has both its category
/// and its genres keeps them; channels only get their adult flag. Loading flags left in a stored record are
/// cleared.
[[nodiscard]] Catalog decorate_catalog(CatalogBundle bundle);

/// The same for one record whose texts have changed, so its genres are derived again. Follow with
/// `Catalog::replace`.
void decorate_item(CatalogItem& item, ItemKind kind);

} // namespace vesko
