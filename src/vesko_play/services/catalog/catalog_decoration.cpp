#include "vesko_play/services/catalog/catalog_decoration.h"

#include "vesko_play/services/catalog/adult_content.h"
#include "vesko_play/services/catalog/episode_list.h"
#include "vesko_play/services/catalog/genres.h"

#include <utility>
#include <vector>

namespace vesko {
namespace {

void decorate_title(CatalogItem& item, ItemKind kind)
{
    if (kind == ItemKind::Channel) {
        return;
    }
    if (!item.content_genres.has_value() || item.provider_category.empty()) {
        decorate_content_genres(item);
    }
    item.type = type_word(kind);
    if (kind == ItemKind::Series) {
        normalize_series_episodes(item);
    }
}

ItemList decorate_list(std::vector<CatalogItem> items, ItemKind kind)
{
    return {std::move(items), [kind](CatalogItem& item) {
                clear_loading_flags(item);
                decorate_title(item, kind);
                ItemFacts facts = derive_facts(item);
                item.is_adult = facts.adult;
                return facts;
            }};
}

} // namespace

void clear_loading_flags(CatalogItem& item)
{
    for (Flag* loading : {&item.details_loading, &item.metadata_loading}) {
        if (*loading) {
            *loading = false;
        }
    }
}

Catalog decorate_catalog(CatalogBundle bundle)
{
    Catalog catalog;
    catalog.source_type = std::move(bundle.source_type);
    catalog.source_name = std::move(bundle.source_name);
    catalog.movies = decorate_list(std::move(bundle.movies), ItemKind::Movie);
    catalog.series = decorate_list(std::move(bundle.series), ItemKind::Series);
    catalog.channels = decorate_list(std::move(bundle.channels), ItemKind::Channel);
    return catalog;
}

void decorate_item(CatalogItem& item, ItemKind kind)
{
    item.content_genres = {};
    decorate_title(item, kind);
    item.is_adult = is_adult_item(item);
}

} // namespace vesko
