/*
 * Turns each non-adult item into one normalised text, ranks the entries by title, and builds an
 * inverted index from every distinct word to the entries that hold it. A search token is compared
 * with the distinct words rather than with the texts, and the holders lead back to the entries.
 * Entries must be complete before ranking and word collection, which both refer to them by place.
 * The deferred form runs this build on first use, under a lock.
 */
#include "vesko_play/services/browsing/search_index.h"

#include "vesko_play/services/browsing/title_key.h"
#include "vesko_play/services/catalog/search_text.h"
#include "vesko_play/support/bulk_allocation.h"
#include "vesko_play/support/parallel.h"
#include "vesko_play/support/sorting.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace vesko {
namespace {

constexpr std::size_t ENTRIES_PER_BLOCK = 1024;

/// The order matters, since a phrase may run from one field into the next.
std::string search_fields(const CatalogItem& item)
{
    // An unknown year adds nothing, so that a search for "0" does not meet it.
    const std::string year = item.year.value() != 0 ? std::to_string(item.year.value()) : std::string();
    return text::join(std::initializer_list<std::string_view>{item.title,
                                                              item.name,
                                                              item.original_title,
                                                              item.metadata_title,
                                                              item.meta,
                                                              item.genre,
                                                              item.category,
                                                              item.provider_category,
                                                              text::join(item.metadata_genres, " "),
                                                              text::join(item.content_genres, " "),
                                                              item.cast,
                                                              item.director,
                                                              item.plot,
                                                              item.extra.text("description"),
                                                              item.current,
                                                              item.next,
                                                              item.later,
                                                              item.status,
                                                              year,
                                                              item.keywords},
                      " ");
}

SearchIndexEntry make_entry(const CatalogItem& item, ItemIndex index)
{
    // The length is that of the title normalised alone, yet it is used to cut the front off the
    // whole text. That works only while the title, and after it the name, lead the search fields.
    SearchIndexEntry entry{.item = index,
                           .searchable = normalize_search_text(search_fields(item)),
                           .title_length = normalize_search_text(item.title.or_else(item.name)).size()};
    entry.searchable.shrink_to_fit();
    return entry;
}

// Sorts places instead of the entries, which have to stay in list order. Entries titled C, A, B
// get the ranks 2, 0, 1.
void rank_titles(std::vector<SearchIndexEntry>& entries, const ItemList& items)
{
    std::vector<std::uint32_t> places(entries.size());
    std::iota(places.begin(), places.end(), 0U);
    const auto title_of = [&](std::uint32_t place) {
        return TitleKey::of_title_or_name(items.facts(entries[place].item));
    };
    std::uint32_t rank = 0;
    for (const std::uint32_t place : sorted_by(places, title_of)) {
        entries[place].title_rank = rank++;
    }
}

} // namespace

ListIndex::ListIndex(const ItemList& items)
{
    // From here on a place differs from an item index: if item 1 of four is adult, places 0, 1, 2
    // stand for items 0, 2, 3.
    const auto indexes = items.indexes_where([&](ItemIndex index) { return !items.facts(index).adult; });
    entries_.resize(indexes.size());
    // The vector already has its full size, so each call fills its own slots without moving those
    // of another, and the result does not depend on which finishes first.
    parallel_for(indexes.size(), ENTRIES_PER_BLOCK, [&](std::size_t begin, std::size_t end) {
        for (std::size_t place = begin; place < end; ++place) {
            entries_[place] = make_entry(items[indexes[place]], indexes[place]);
        }
    });
    rank_titles(entries_, items);
    collect_words();
}

void ListIndex::collect_words()
{
    // The keys are views into the entries' texts, which stay put during the loop. Views into
    // `words_` would not do: it grows here, and a short string moves along with its object.
    std::unordered_map<std::string_view, std::size_t> numbers;
    for (std::uint32_t place = 0; place < entries_.size(); ++place) {
        const std::string_view searchable = entries_[place].searchable;
        for (std::string_view rest = searchable; !rest.empty();) {
            // The last word has no space after it: in "ab cd" the first step removes three
            // characters, and the second is held to the two that remain. Words must be parted by
            // single spaces, with none in front, because an outline reads a word's first letter.
            const std::string_view word = rest.substr(0, rest.find(' '));
            // The title comes first, so a word's first time in an entry is in the title if any is.
            const bool in_title =
                static_cast<std::size_t>(rest.data() - searchable.data()) < entries_[place].title_length;
            rest.remove_prefix(std::min(rest.size(), word.size() + 1));

            // The size before the insertion is the number of the new word. Text and outline are
            // appended together, so one number serves both vectors.
            const auto [found, is_new] = numbers.try_emplace(word, words_.size());
            if (is_new) {
                words_.push_back({std::string(word), {Holder(place, in_title)}});
                outlines_.emplace_back(word);
            } else if (auto& holders = words_[found->second].holders; holders.back().place() != place) {
                // Places are visited in ascending order, so a look at the last holder is enough to
                // keep an entry from being listed twice.
                holders.emplace_back(place, in_title);
            }
        }
    }
    for (Word& word : words_) {
        word.holders.shrink_to_fit();
    }
}

// `token` must not be empty, since its outline reads the first letter. The results view the text
// and holders inside this index and must not outlive it.
std::vector<ListIndex::SimilarWord> ListIndex::similar_words(std::string_view token) const
{
    const WordOutline outline(token);
    std::vector<SimilarWord> similar;
    for (std::size_t number = 0; number < outlines_.size(); ++number) {
        // The outline test never drops a word that would score above zero, so it only saves calls
        // to the costlier comparison.
        if (!outline.may_resemble(outlines_[number])) {
            continue;
        }
        const Word& word = words_[number];
        if (const double similarity = token_score(token, word.text); similarity >= STRONG_SIMILARITY) {
            similar.push_back({word.text, similarity, word.holders});
        }
    }
    return similar;
}

SearchIndex::SearchIndex(const Catalog& catalog)
{
    // Each kind fills its own slot. `of()` finds a slot by the enum value, so the order of
    // ITEM_KINDS has to match those values.
    parallel_for(ITEM_KINDS.size(), 1, [&](std::size_t kind, std::size_t /*end*/) {
        lists_[kind] = ListIndex(catalog.list(ITEM_KINDS[kind]));
    });
}

DeferredSearchIndex::DeferredSearchIndex(Catalog catalog) : catalog_(std::move(catalog)) {}

const SearchIndex& DeferredSearchIndex::get() const
{
    // Taken on every call, as the check itself reads `index_`. The reference stays good after
    // unlocking because the index is never replaced once it is built.
    const std::lock_guard lock(mutex_);
    if (!index_) {
        // Whichever asks first builds it: the search made at publication as well as the rebuild that follows.
        const BulkAllocation bulk;
        index_.emplace(catalog_);
        // The index has its own copies of the texts, so the snapshot can go. This comes after the
        // build: if that throws, the catalogue is still there for the next call.
        catalog_ = {};
    }
    return *index_;
}

} // namespace vesko
