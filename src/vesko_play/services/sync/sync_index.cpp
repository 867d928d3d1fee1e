#include "vesko_play/services/sync/sync_index.h"

#include <algorithm>
#include <functional>

namespace vesko {

std::optional<Position> SyncIndex::find_by_provider_id(const Catalog& catalog, ItemKind kind,
                                                       std::string_view provider_id)
{
    constexpr std::hash<std::string_view> HASH;
    const ItemList& items = catalog.list(kind);
    HashedIndexes& table = by_provider_id_[static_cast<std::size_t>(kind)];
    if (table.empty()) {
        table.reserve(items.size());
        for (ItemIndex index = 0; index < items.size(); ++index) {
            table.emplace_back(HASH(items[index].provider_id), index);
        }
        std::ranges::sort(table);
    }

    const auto [first, last] =
        std::ranges::equal_range(table, HASH(provider_id), {}, &HashedIndexes::value_type::first);
    for (auto candidate = first; candidate != last; ++candidate) {
        const Position position{kind, candidate->second};
        const CatalogItem& item = catalog.item(position);
        if (item.provider_id == provider_id && find(kind, identity_of(item)) == position) {
            return position;
        }
    }
    return std::nullopt;
}

} // namespace vesko
