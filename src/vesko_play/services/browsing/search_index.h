#pragma once

/// The texts of a catalogue in search form, prepared once, and the words that lead to them.

#include "vesko_play/services/browsing/word_similarity.h"
#include "vesko_play/services/catalog/catalog.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

struct SearchIndexEntry {
    ItemIndex item = 0;
    /// Its place when the entries are ordered by folded title, and then as in the list.
    std::uint32_t title_rank = 0;
    /// Every search field, the title first.
    std::string searchable;
    std::size_t title_length = 0;

    [[nodiscard]] std::string_view title() const
    {
        return std::string_view(searchable).substr(0, title_length);
    }
};

/// The index of one list. Adult items are left out.
class ListIndex {
public:
    /// An entry that holds a word, and whether its title does.
    class Holder {
    public:
        Holder(std::uint32_t place, bool in_title) : bits_(place << 1U | (in_title ? 1U : 0U)) {}

        /// In `entries()`.
        [[nodiscard]] std::uint32_t place() const { return bits_ >> 1U; }
        [[nodiscard]] bool in_title() const { return (bits_ & 1U) != 0; }

    private:
        std::uint32_t bits_; ///< One number, as a word may have a holder in every entry.
    };

    struct SimilarWord {
        std::string_view text;
        double similarity;
        /// Those that hold the word, by ascending place.
        std::span<const Holder> holders;
    };

    ListIndex() = default;
    explicit ListIndex(const ItemList& items);

    /// In list order.
    [[nodiscard]] const std::vector<SearchIndexEntry>& entries() const { return entries_; }
    /// Every word that is strongly similar to `token`.
    [[nodiscard]] std::vector<SimilarWord> similar_words(std::string_view token) const;

private:
    struct Word {
        std::string text;
        std::vector<Holder> holders;
    };

    void collect_words();

    std::vector<SearchIndexEntry> entries_;
    std::vector<Word> words_;
    /// One for each of `words_`, apart from them because every search runs through all.
    std::vector<WordOutline> outlines_;
};

/// Never changed once built, so any number of threads may read it. It keeps no record alive.
class SearchIndex {
public:
    /// Finds nothing.
    SearchIndex() = default;
    /// Takes a good part of a second for a large catalogue.
    explicit SearchIndex(const Catalog& catalog);

    [[nodiscard]] const ListIndex& of(ItemKind kind) const { return lists_[static_cast<std::size_t>(kind)]; }

private:
    std::array<ListIndex, ITEM_KINDS.size()> lists_;
};

/// An index that is built by the first thread to need it, while any other waits for that one build.
class DeferredSearchIndex {
public:
    /// Cheap: it only holds the snapshot until the build.
    explicit DeferredSearchIndex(Catalog catalog = {});

    [[nodiscard]] const SearchIndex& get() const;

private:
    mutable std::mutex mutex_;
    mutable Catalog catalog_;
    mutable std::optional<SearchIndex> index_;
};

} // namespace vesko
