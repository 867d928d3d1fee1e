#pragma once

/// Gives records what every view relies on: category, genres, adult flag, type and an ordered episode list.

#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/catalog/catalog_bundle.h"
#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/catalog/item_facts.h"

#include <cstddef>

namespace vesko {

/// For a record that was caught with a request in flight, which nothing would ever end.
void clear_loading_flags(CatalogItem& item);

/// Decorates every record and derives its facts, in one parallel pass. A record that has both its category
/// and its genres keeps them; channels only get their adult flag. Loading flags left in a stored record are
/// cleared. A list whose records were decorated as they were read keeps them, and their facts.
[[nodiscard]] Catalog decorate_catalog(CatalogBundle bundle);

/// Decorates one record of a list of `kind` as `decorate_catalog` does, and returns its facts. Safe on any
/// thread, so records can be decorated where they are read.
[[nodiscard]] ItemFacts decorate_record(CatalogItem& item, ItemKind kind);

/// For the record at `index` in the list of `kind`, changed since it was decorated as it was read: decorates
/// it again. Nothing for a record of a list that was not decorated as read. Records apart may be given from
/// threads apart.
void redecorate(CatalogBundle& bundle, ItemKind kind, std::size_t index);

/// The same for one record whose texts have changed, so its genres are derived again. Follow with
/// `Catalog::replace`.
void decorate_item(CatalogItem& item, ItemKind kind);

} // namespace vesko
