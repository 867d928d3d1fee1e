#include "vesko_play/services/catalog/identity_maps.h"

#include "vesko_play/support/text_map.h"

#include <array>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>

namespace vesko {
namespace {

/// The keys share their characters with the records.
using Indexes = std::unordered_map<SharedText, ItemIndex, TextHash, std::equal_to<>>;

template <typename KeyOf>
void index_by(Indexes& indexes, const ItemList& items, KeyOf key_of)
{
    indexes.reserve(items.size());
    for (ItemIndex index = 0; index < items.size(); ++index) {
        if (const SharedText& key = std::invoke(key_of, items[index]); !key.empty()) {
            indexes.insert_or_assign(key, index);
        }
    }
}

std::optional<Position> look_up(const Indexes& indexes, ItemKind kind, std::string_view key)
{
    const auto found = indexes.find(key);
    return found != indexes.end() ? std::optional(Position{kind, found->second}) : std::nullopt;
}

} // namespace

struct IdentityMaps::Maps {
    std::array<Indexes, ITEM_KINDS.size()> by_identity;
    Indexes series_by_provider_id;
};

IdentityMaps::IdentityMaps(const Catalog& catalog)
{
    auto maps = std::make_shared<Maps>();
    for (const ItemKind kind : ITEM_KINDS) {
        index_by(maps->by_identity[static_cast<std::size_t>(kind)], catalog.list(kind), identity_of);
    }
    index_by(maps->series_by_provider_id, catalog.series, &CatalogItem::provider_id);
    maps_ = std::move(maps);
}

std::optional<Position> IdentityMaps::find(ItemKind kind, std::string_view identity) const
{
    return look_up(maps_->by_identity[static_cast<std::size_t>(kind)], kind, identity);
}

std::optional<Position> IdentityMaps::find_series_by_provider_id(std::string_view provider_id) const
{
    return look_up(maps_->series_by_provider_id, ItemKind::Series, provider_id);
}

} // namespace vesko
