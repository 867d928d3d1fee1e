#pragma once

/// A list of immutable records with their facts, of which a copy is a cheap snapshot.

#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/catalog/item_facts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace vesko {

using ItemIndex = std::uint32_t;

/// A record that stays as it is for as long as it is held. A replaced record is a different pointer.
using ItemPtr = std::shared_ptr<const CatalogItem>;

/// Records lie in shared chunks that are never written: `replace` swaps one chunk of this list for a new one.
/// So a copy takes microseconds, never changes, and may be read on another thread without a lock.
class ItemList {
public:
    class Iterator;

    ItemList() = default;
    /// Derives the facts in parallel. Finish the records first: `type` is part of a work's identity.
    explicit ItemList(std::vector<CatalogItem> items);
    /// The same with `finish`, which makes the last changes to a record and returns its facts, on any thread.
    ItemList(std::vector<CatalogItem> items, const std::function<ItemFacts(CatalogItem&)>& finish);
    /// Takes over finished records with their facts, one for each in the same order.
    ItemList(std::vector<CatalogItem> items, std::vector<ItemFacts> facts);

    [[nodiscard]] ItemIndex size() const
    {
        return chunks_.empty()
                   ? 0
                   : static_cast<ItemIndex>(chunks_.size() - 1) * CHUNK_SIZE + chunks_.back()->size;
    }
    [[nodiscard]] bool empty() const { return chunks_.empty(); }

    /// Valid until that record is replaced in this list.
    [[nodiscard]] const CatalogItem& operator[](ItemIndex index) const
    {
        return *chunk_of(index).items[index % CHUNK_SIZE];
    }
    /// Valid until any record is replaced in this list.
    [[nodiscard]] const ItemFacts& facts(ItemIndex index) const
    {
        return chunk_of(index).facts[index % CHUNK_SIZE];
    }
    [[nodiscard]] ItemPtr share(ItemIndex index) const { return chunk_of(index).items[index % CHUNK_SIZE]; }

    [[nodiscard]] Iterator begin() const;
    [[nodiscard]] Iterator end() const;

    /// The indexes, ascending, that `keep` accepts.
    template <typename Predicate>
    [[nodiscard]] std::vector<ItemIndex> indexes_where(Predicate keep) const
    {
        std::vector<ItemIndex> indexes;
        for (ItemIndex index = 0, count = size(); index < count; ++index) {
            if (keep(index)) {
                indexes.push_back(index);
            }
        }
        return indexes;
    }

    /// Puts a new record at `index` and derives its facts. Earlier copies of the list keep the former record.
    void replace(ItemIndex index, CatalogItem item);

    /// The indexes, ascending, whose record is not the very one that `earlier` holds; all of them when the
    /// sizes differ. Between two copies of one list it takes time only for what was replaced.
    [[nodiscard]] std::vector<ItemIndex> changed_since(const ItemList& earlier) const;

private:
    static constexpr ItemIndex CHUNK_SIZE = 128;

    struct Chunk {
        ItemIndex size = 0;
        std::array<ItemFacts, CHUNK_SIZE> facts;
        std::array<ItemPtr, CHUNK_SIZE> items;
    };

    [[nodiscard]] const Chunk& chunk_of(ItemIndex index) const { return *chunks_[index / CHUNK_SIZE]; }

    /// Fills the chunks in parallel with each record and `facts_of(index, record)`.
    template <typename FactsOf>
    void fill(std::vector<CatalogItem>& items, FactsOf facts_of);

    std::vector<std::shared_ptr<const Chunk>> chunks_;
};

class ItemList::Iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CatalogItem;
    using difference_type = std::ptrdiff_t;
    using pointer = const CatalogItem*;
    using reference = const CatalogItem&;

    Iterator() = default;
    Iterator(const ItemList* list, ItemIndex index) : list_(list), index_(index) {}

    reference operator*() const { return (*list_)[index_]; }
    pointer operator->() const { return &**this; }
    Iterator& operator++()
    {
        ++index_;
        return *this;
    }
    Iterator operator++(int) { return {list_, index_++}; }
    [[nodiscard]] ItemIndex index() const { return index_; }

    friend bool operator==(const Iterator&, const Iterator&) = default;

private:
    const ItemList* list_ = nullptr;
    ItemIndex index_ = 0;
};

inline ItemList::Iterator ItemList::begin() const
{
    return {this, 0};
}

inline ItemList::Iterator ItemList::end() const
{
    return {this, size()};
}

} // namespace vesko
