#pragma once

/// Small catalogues, and results read back as titles so that a failure shows what came out.

#include "vesko_play/services/catalog/catalog_decoration.h"

#include <string>
#include <utility>
#include <vector>

namespace vesko::test {

using Titles = std::vector<std::string>;

inline Catalog catalog_of(std::vector<CatalogItem> movies, std::vector<CatalogItem> series = {},
                          std::vector<CatalogItem> channels = {})
{
    return decorate_catalog({"xtream", "Lista", std::move(movies), std::move(series), std::move(channels)});
}

/// "Obra 100", "Obra 101" and so on: they sort as they are listed, and each has its title as its id.
inline std::vector<CatalogItem> numbered_works(int count, const CatalogItem& model = {})
{
    std::vector<CatalogItem> works(static_cast<std::size_t>(count), model);
    int number = 100;
    for (CatalogItem& work : works) {
        work.id = work.title = "Obra " + std::to_string(number++);
    }
    return works;
}

inline Titles titles(const ItemList& items, const std::vector<ItemIndex>& indexes)
{
    Titles result;
    for (const ItemIndex index : indexes) {
        result.emplace_back(items[index].title.or_else(items[index].name));
    }
    return result;
}

inline Titles titles(const Catalog& catalog, const std::vector<Position>& positions)
{
    Titles result;
    for (const Position position : positions) {
        result.push_back(titles(catalog.list(position.kind), {position.index}).front());
    }
    return result;
}

} // namespace vesko::test
