#pragma once

/// Finds the position of a card from the identifiers by which the interface and the stores know it.

#include "vesko_play/services/catalog/catalog.h"

#include <memory>
#include <optional>
#include <string_view>

namespace vesko {

/// A card's `id`, else its `providerId`.
inline const SharedText& identity_of(const CatalogItem& item)
{
    return item.id.empty() ? item.provider_id : item.id;
}

/// Of two cards with one identifier, the later is found. Copies share the maps, so a worker can take one.
class IdentityMaps {
public:
    explicit IdentityMaps(const Catalog& catalog);
    IdentityMaps() : IdentityMaps(Catalog()) {}

    std::optional<Position> find(ItemKind kind, std::string_view identity) const;
    std::optional<Position> find_series_by_provider_id(std::string_view provider_id) const;

private:
    struct Maps;
    std::shared_ptr<const Maps> maps_;
};

} // namespace vesko
