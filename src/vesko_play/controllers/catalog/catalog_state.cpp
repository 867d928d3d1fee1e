/*
 * Holds the open source and answers which position an identity has in it. Opening a source raises
 * both counters, while replacing a record raises only the revision, so positions outlive a
 * replacement but results derived from the records do not.
 */
#include "vesko_play/controllers/catalog/catalog_state.h"

#include <algorithm>
#include <utility>

namespace vesko {

std::optional<ItemKind> kind_of_type_word(std::string_view word)
{
    const auto* const found = std::ranges::find(ITEM_KINDS, word, type_word);
    return found != ITEM_KINDS.end() ? std::optional(*found) : std::nullopt;
}

std::string_view content_type_of(ItemKind kind)
{
    // Every kind but Series comes out as "movie", channels included.
    return kind == ItemKind::Series ? "series" : "movie";
}

Catalog demonstration_catalog()
{
    Catalog catalog;
    catalog.source_name = "Conteúdo de demonstração";
    return catalog;
}

std::optional<Position> CatalogState::find(ItemKind kind, std::string_view identity) const
{
    return source_.identities.find(kind, identity);
}

std::optional<Position> CatalogState::find(std::string_view type, std::string_view identity) const
{
    const auto kind = kind_of_type_word(type);
    // An unknown type word finds nothing.
    return kind ? find(*kind, identity) : std::nullopt;
}

std::optional<Position> CatalogState::find_series_by_provider_id(std::string_view provider_id) const
{
    return source_.identities.find_series_by_provider_id(provider_id);
}

OpenSource CatalogState::open(OpenSource source)
{
    ++generation_;
    ++revision_;
    // The old source is moved out to the caller, who decides when to destroy it.
    return std::exchange(source_, std::move(source));
}

void CatalogState::replace(Position position, CatalogItem item)
{
    source_.catalog.replace(position, std::move(item));
    ++revision_;
}

} // namespace vesko
