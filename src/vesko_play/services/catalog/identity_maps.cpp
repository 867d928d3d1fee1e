#include "vesko_play/services/catalog/identity_maps.h"

#include "vesko_play/support/parallel.h"
#include "vesko_play/support/text_map.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ranges>
#include <utility>
#include <vector>

namespace vesko {
namespace {

/// So many cards are read by one thread at a time while the lookups are built.
constexpr std::size_t CARDS_PER_BLOCK = 4096;

std::uint64_t digest_of(std::string_view text)
{
    return TextHash()(text);
}

/// The cards of one list by a text of theirs: the digests of the texts, sorted, find the cards, and each card
/// found is compared in full. Built on every core, as a catalogue opens; a hash map of so many nodes would be
/// built by one thread alone.
class Lookup {
public:
    Lookup() = default;

    template <typename KeyOf>
    Lookup(const ItemList& items, KeyOf key_of) : keys_(items.size()), digests_(items.size())
    {
        parallel_for(items.size(), CARDS_PER_BLOCK, [&](std::size_t begin, std::size_t end) {
            for (std::size_t index = begin; index < end; ++index) {
                const SharedText& key = std::invoke(key_of, items[static_cast<ItemIndex>(index)]);
                keys_[index] = key;
                digests_[index] = {digest_of(key), static_cast<ItemIndex>(index)};
            }
        });
        std::erase_if(digests_, [&](const auto& entry) { return keys_[entry.second].empty(); });
        // By digest, then by position: of two cards with one text, the later is found.
        std::ranges::sort(digests_);
    }

    [[nodiscard]] std::optional<ItemIndex> find(std::string_view key) const
    {
        const auto same = std::ranges::equal_range(digests_, digest_of(key), {}, &Entry::first);
        for (const auto& [digest, index] : same | std::views::reverse) {
            if (std::string_view(keys_[index]) == key) {
                return index;
            }
        }
        return std::nullopt;
    }

private:
    using Entry = std::pair<std::uint64_t, ItemIndex>;
    std::vector<SharedText> keys_; ///< by position; they share their characters with the records
    std::vector<Entry> digests_;
};

std::optional<Position> look_up(const Lookup& lookup, ItemKind kind, std::string_view key)
{
    const std::optional<ItemIndex> found = lookup.find(key);
    return found ? std::optional(Position{kind, *found}) : std::nullopt;
}

} // namespace

struct IdentityMaps::Maps {
    std::array<Lookup, ITEM_KINDS.size()> by_identity;
    Lookup series_by_provider_id;
};

IdentityMaps::IdentityMaps(const Catalog& catalog)
{
    auto maps = std::make_shared<Maps>();
    for (const ItemKind kind : ITEM_KINDS) {
        maps->by_identity[static_cast<std::size_t>(kind)] = Lookup(catalog.list(kind), identity_of);
    }
    maps->series_by_provider_id = Lookup(catalog.series, &CatalogItem::provider_id);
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
