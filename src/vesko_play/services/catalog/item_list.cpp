/*
 * Builds the chunks of a list, swaps single records and finds what differs between two lists. The
 * constructors differ in where the facts come from and share `fill`, which moves each record into
 * a shared pointer of its own. Once stored, a chunk is not written again: `replace` works on a
 * copy, so other lists that hold the old chunk are unaffected.
 */
#include "vesko_play/services/catalog/item_list.h"

#include "vesko_play/support/parallel.h"

#include <numeric>
#include <utility>

namespace vesko {

ItemList::ItemList(std::vector<CatalogItem> items) : ItemList(std::move(items), derive_facts) {}

ItemList::ItemList(std::vector<CatalogItem> items, const std::function<ItemFacts(CatalogItem&)>& finish)
{
    fill(items, [&](std::size_t /*index*/, CatalogItem& item) { return finish(item); });
}

ItemList::ItemList(std::vector<CatalogItem> items, std::vector<ItemFacts> facts)
{
    fill(items, [&](std::size_t index, const CatalogItem& /*item*/) { return std::move(facts[index]); });
}

template <typename FactsOf>
void ItemList::fill(std::vector<CatalogItem>& items, FactsOf facts_of)
{
    // Rounds up: 300 records take (300 + 127) / 128 = 3 chunks, the last with 44. Sizing the
    // vector first lets each task store into its own slot without a lock.
    chunks_.resize((items.size() + CHUNK_SIZE - 1) / CHUNK_SIZE);
    parallel_for(items.size(), CHUNK_SIZE, [&](std::size_t begin, std::size_t end) {
        auto chunk = std::make_shared<Chunk>();
        chunk->size = static_cast<ItemIndex>(end - begin);
        for (ItemIndex offset = 0; offset < chunk->size; ++offset) {
            CatalogItem& item = items[begin + offset];
            // Must come before the move below, since `facts_of` reads the record and may still
            // change it.
            chunk->facts[offset] = facts_of(begin + offset, item);
            chunk->items[offset] = std::make_shared<const CatalogItem>(std::move(item));
        }
        chunks_[begin / CHUNK_SIZE] = std::move(chunk);
    });
}

void ItemList::replace(ItemIndex index, CatalogItem item)
{
    // Copies facts and pointers, not the records themselves. Index 300 lies in chunk 2 at offset
    // 44.
    auto chunk = std::make_shared<Chunk>(chunk_of(index));
    chunk->facts[index % CHUNK_SIZE] = derive_facts(item);
    chunk->items[index % CHUNK_SIZE] = std::make_shared<const CatalogItem>(std::move(item));
    chunks_[index / CHUNK_SIZE] = std::move(chunk);
}

std::vector<ItemIndex> ItemList::changed_since(const ItemList& earlier) const
{
    std::vector<ItemIndex> changed;
    if (size() != earlier.size()) {
        changed.resize(size());
        std::iota(changed.begin(), changed.end(), ItemIndex{0});
        return changed;
    }
    for (ItemIndex number = 0; number < chunks_.size(); ++number) {
        const Chunk& now = *chunks_[number];
        const Chunk& before = *earlier.chunks_[number];
        // A chunk that both lists share is skipped whole. Elsewhere pointers are compared, so a
        // record replaced by an equal one counts as changed.
        for (ItemIndex offset = 0; &now != &before && offset < now.size; ++offset) {
            if (now.items[offset] != before.items[offset]) {
                changed.push_back(number * CHUNK_SIZE + offset);
            }
        }
    }
    return changed;
}

} // namespace vesko
