/*
 * Completes records with their derived fields and computes the facts that lists keep beside them.
 * All whole-list work comes down to decorate_record, either while records are being read or later,
 * when decorate_catalog builds the lists; decorate_item serves a single record whose texts were
 * edited.
 */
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
    // One missing half is enough to derive both again.
    if (!item.content_genres.has_value() || item.provider_category.empty()) {
        decorate_content_genres(item);
    }
    item.type = type_word(kind);
    if (kind == ItemKind::Series) {
        normalize_series_episodes(item);
    }
}

ItemList decorate_list(std::vector<CatalogItem> items, std::vector<ItemFacts> facts, ItemKind kind)
{
    // A decorated record stays as it is when decorated again, so facts that do not match are simply redone.
    if (!facts.empty() && facts.size() == items.size()) {
        // Facts belong to records by index alone, so equal sizes are required: 3 facts for 4
        // records are dropped, and all 4 are decorated anew.
        return {std::move(items), std::move(facts)};
    }
    return {std::move(items), [kind](CatalogItem& item) { return decorate_record(item, kind); }};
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
    for (const ItemKind kind : ITEM_KINDS) {
        catalog.list(kind) = decorate_list(std::move(bundle.list(kind)), std::move(bundle.facts(kind)), kind);
    }
    return catalog;
}

ItemFacts decorate_record(CatalogItem& item, ItemKind kind)
{
    clear_loading_flags(item);
    decorate_title(item, kind);
    // Comes after the title step so that the facts describe the finished record. The adult flag is
    // then copied from them, which keeps record and facts in agreement.
    ItemFacts facts = derive_facts(item);
    item.is_adult = facts.adult;
    return facts;
}

void redecorate(CatalogBundle& bundle, ItemKind kind, std::size_t index)
{
    // Without facts the list still awaits decorate_catalog, which will treat the record then.
    // Otherwise an index out of range throws, and the fresh facts replace the old ones in the same
    // slot.
    if (std::vector<ItemFacts>& facts = bundle.facts(kind); !facts.empty()) {
        facts.at(index) = decorate_record(bundle.list(kind).at(index), kind);
    }
}

void decorate_item(CatalogItem& item, ItemKind kind)
{
    // Without this reset, decorate_title would keep the genres of the old texts whenever the
    // record has a category. Loading flags are left as they are, unlike in decorate_record.
    item.content_genres = {};
    decorate_title(item, kind);
    item.is_adult = is_adult_item(item);
}

} // namespace vesko
