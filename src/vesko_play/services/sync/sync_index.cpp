/*
 * Finds a catalog item by its provider id, and answers only when that id stands for a single work.
 * A table of hashes and item indexes, built per kind on first use, narrows the search; the strings
 * themselves are then compared.
 */
#include "vesko_play/services/sync/sync_index.h"

#include <algorithm>
#include <functional>

namespace vesko {

const SyncIndex::HashedIndexes& SyncIndex::by_provider_id(const Catalog& catalog, ItemKind kind)
{
    constexpr std::hash<std::string_view> HASH;
    HashedIndexes& table = by_provider_id_[static_cast<std::size_t>(kind)];
    // Emptiness marks a table as not yet built. Pairs sort by hash and then by index, so entries
    // with equal hashes are tried in catalog order.
    if (table.empty()) {
        const ItemList& items = catalog.list(kind);
        table.reserve(items.size());
        for (ItemIndex index = 0; index < items.size(); ++index) {
            table.emplace_back(HASH(items[index].provider_id), index);
        }
        std::ranges::sort(table);
    }
    return table;
}

std::optional<Position> SyncIndex::find_by_provider_id(const Catalog& catalog, ItemKind kind,
                                                       std::string_view provider_id)
{
    constexpr std::hash<std::string_view> HASH;
    const HashedIndexes& table = by_provider_id(catalog, kind);
    const auto [first, last] =
        std::ranges::equal_range(table, HASH(provider_id), {}, &HashedIndexes::value_type::first);
    for (auto candidate = first; candidate != last; ++candidate) {
        const Position position{kind, candidate->second};
        const CatalogItem& item = catalog.item(position);
        // Different ids can share a hash, hence the string comparison. The item's identity must
        // also lead back to this position, so one that resolves elsewhere is passed over.
        if (item.provider_id == provider_id && find(kind, identity_of(item)) == position) {
            return names_one_work(catalog, kind, provider_id) ? std::optional(position) : std::nullopt;
        }
    }
    return std::nullopt;
}

// True as well for an id that no item has.
bool SyncIndex::names_one_work(const Catalog& catalog, ItemKind kind, std::string_view provider_id)
{
    constexpr std::hash<std::string_view> HASH;
    const HashedIndexes& table = by_provider_id(catalog, kind);
    const ItemList& items = catalog.list(kind);
    const auto [first, last] =
        std::ranges::equal_range(table, HASH(provider_id), {}, &HashedIndexes::value_type::first);
    std::optional<WorkKey> work;
    for (auto candidate = first; candidate != last; ++candidate) {
        if (items[candidate->second].provider_id != provider_id) {
            continue;
        }
        const WorkKey held = items.facts(candidate->second).version.work;
        // A version without a year may be of any year of its name.
        if (work
            && (held.name != work->name || (held.year != work->year && held.year != 0 && work->year != 0))) {
            return false;
        }
        // Keeps the first known year to compare against. With years 0, 1999, 0 and 2005 under one
        // name, 1999 replaces the first 0 and outlasts the second, so 2005 is still refused.
        work = work && work->year != 0 ? work : held;
    }
    return true;
}

} // namespace vesko
