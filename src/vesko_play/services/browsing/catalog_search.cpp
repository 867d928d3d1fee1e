/*
 * Ranks catalogue entries against a typed query and turns the results into positions, kind by
 * kind. The query is normalized and split into tokens, tally_entries gathers from the word index
 * how well each entry matches them, and search_score turns a tally into a score, reading the
 * entry's text only when needed. ranked_matches drops weak and adult hits and sorts the rest,
 * after which versions of a work are folded and the limit is applied. Tallies are addressed by an
 * entry's place in the index, while results carry the item's index in the list.
 */
#include "vesko_play/services/browsing/catalog_search.h"

#include "vesko_play/services/browsing/catalog_ordering.h"
#include "vesko_play/services/catalog/search_text.h"
#include "vesko_play/support/sorting.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

namespace vesko {
namespace {

constexpr auto STOP_WORDS = std::to_array<std::string_view>(
    {"a",  "ao", "aos", "as", "com", "da", "das", "de",   "do",  "dos", "e",
     "em", "na", "nas", "no", "nos", "o",  "os",  "para", "por", "um",  "uma"});

constexpr double TITLE_EQUALS_QUERY = 1.2;
constexpr double TITLE_HOLDS_QUERY = 1.1;
constexpr double TEXT_HOLDS_QUERY = 1.0;
constexpr double AVERAGE_WEIGHT = 0.68;
constexpr double COVERAGE_WEIGHT = 0.24;
constexpr double TITLE_BONUS = 0.08;

constexpr std::size_t SHORT_QUERY_LENGTH = 3;
constexpr double SHORT_QUERY_THRESHOLD = 0.72;
constexpr double THRESHOLD = 0.43;

/// The words that count: a query made only of connectives keeps them all.
std::vector<std::string_view> meaningful_tokens(std::string_view phrase)
{
    // The query "casa de papel" keeps "casa" and "papel", while "a e o" would lose every word and
    // so keeps all three.
    const std::vector<std::string_view> words = text::split_words(phrase);
    std::vector<std::string_view> kept = words;
    std::erase_if(kept, [](std::string_view word) { return std::ranges::count(STOP_WORDS, word) > 0; });
    return kept.empty() ? words : kept;
}

// The phrase and the tokens are views into the normalized text, which must outlive the Query. The
// phrase still has its connectives, so exact matching sees them.
struct Query {
    explicit Query(std::string_view normalized) : phrase(normalized), tokens(meaningful_tokens(normalized))
    {
        for (const std::string_view token : tokens) {
            long_tokens += token.size() >= MIN_PART_LENGTH ? 1 : 0;
        }
    }

    std::string_view phrase;
    std::vector<std::string_view> tokens;
    /// How many tokens are long enough for the index to lead to every word that holds them.
    std::uint32_t long_tokens = 0;
};

/// What the index tells of one entry.
struct Tally {
    double similarity_sum = 0.0;
    /// The same, of the words of the title alone.
    double title_similarity_sum = 0.0;
    std::uint32_t matched_tokens = 0;
    std::uint32_t held_long_tokens = 0;
};

std::vector<Tally> tally_entries(const ListIndex& index, const Query& query)
{
    std::vector<Tally> tallies(index.entries().size());
    std::vector<bool> counted;
    std::vector<bool> counted_in_title;
    std::vector<bool> held;
    for (const std::string_view token : query.tokens) {
        const auto holds_token = [&](const ListIndex::SimilarWord& word) {
            return token.size() >= MIN_PART_LENGTH && text::contains(word.text, token);
        };
        // With the best words first, the first one to reach an entry is the one that counts for it.
        const auto words = sorted_by<Direction::Descending>(index.similar_words(token),
                                                            [](const auto& word) { return word.similarity; });
        // The three marks are separate because different words may set them: the most similar word
        // may occur only outside the title, or may not contain the token, while a later one does.
        // They are cleared for each token.
        counted.assign(tallies.size(), false);
        counted_in_title.assign(tallies.size(), false);
        held.assign(tallies.size(), false);
        for (const ListIndex::SimilarWord& word : words) {
            const bool holds = holds_token(word);
            for (const ListIndex::Holder holder : word.holders) {
                const std::uint32_t place = holder.place();
                Tally& tally = tallies[place];
                if (!counted[place]) {
                    counted[place] = true;
                    tally.similarity_sum += word.similarity;
                    ++tally.matched_tokens;
                }
                if (holder.in_title() && !counted_in_title[place]) {
                    counted_in_title[place] = true;
                    tally.title_similarity_sum += word.similarity;
                }
                if (holds && !held[place]) {
                    held[place] = true;
                    ++tally.held_long_tokens;
                }
            }
        }
    }
    return tallies;
}

/// Reads the entry's text only where the tally leaves a match possible.
double search_score(const Query& query, const SearchIndexEntry& entry, const Tally& tally)
{
    const std::string_view title = entry.title();
    // A text that contains the phrase contains each long token inside one of its words, so an
    // entry missing one of them needs no scan. A query without long tokens passes as 0 == 0 and is
    // scanned.
    if (tally.held_long_tokens == query.long_tokens) {
        if (text::contains(title, query.phrase)) {
            return title == query.phrase ? TITLE_EQUALS_QUERY : TITLE_HOLDS_QUERY;
        }
        if (text::contains(entry.searchable, query.phrase)) {
            return TEXT_HOLDS_QUERY;
        }
    }
    // A long token can be in the title only if some word of the entry holds it, so with none held
    // just the short tokens are looked up.
    const bool in_title = std::ranges::any_of(query.tokens, [&](std::string_view token) {
        return (tally.held_long_tokens > 0 || token.size() < MIN_PART_LENGTH) && text::contains(title, token);
    });
    const auto token_count = static_cast<double>(query.tokens.size());
    const double average = tally.similarity_sum / token_count;
    const double coverage = tally.matched_tokens / token_count;
    // With two tokens, one of them matched at 0.9, the average is 0.45 and the coverage 0.5: 0.306
    // + 0.12 = 0.426, just under THRESHOLD. The title bonus lifts it to 0.506, a match.
    return average * AVERAGE_WEIGHT + coverage * COVERAGE_WEIGHT + (in_title ? TITLE_BONUS : 0.0);
}

/// Every match of one list, the best first.
std::vector<ItemIndex> ranked_matches(const Query& query, const ItemList& items, const ListIndex& index)
{
    struct Hit {
        double score;
        double title_similarity_sum;
        std::uint32_t title_rank;
        ItemIndex item;
    };

    // The length is that of the whole phrase in bytes, spaces included. One short token matched at
    // 0.7 scores 0.476 + 0.24 = 0.716 and fails, unless the title bonus applies.
    const double threshold = query.phrase.size() <= SHORT_QUERY_LENGTH ? SHORT_QUERY_THRESHOLD : THRESHOLD;
    const std::vector<Tally> tallies = tally_entries(index, query);
    std::vector<Hit> hits;
    for (std::size_t place = 0; place < tallies.size(); ++place) {
        if (tallies[place].matched_tokens == 0) {
            continue;
        }
        const SearchIndexEntry& entry = index.entries()[place];
        const double score = search_score(query, entry, tallies[place]);
        // The adult flag comes from the list passed in, not from the index, which may be older
        // than the list.
        if (score >= threshold && !items.facts(entry.item).adult) {
            hits.push_back({score, tallies[place].title_similarity_sum, entry.title_rank, entry.item});
        }
    }
    // A title that spells the words nearly as typed comes before one that only holds them in its synopsis,
    // which the score does not tell apart when the words are mistyped.
    std::ranges::sort(hits, {}, [](const Hit& hit) {
        // The negated values put the greatest first in an ascending sort, while title_rank stays
        // ascending and settles what is left.
        return std::tuple(-hit.score, -hit.title_similarity_sum, hit.title_rank);
    });

    std::vector<ItemIndex> ranked(hits.size());
    std::ranges::transform(hits, ranked.begin(), &Hit::item);
    return ranked;
}

} // namespace

SearchResult search_catalog(std::string_view query, const Catalog& catalog, const SearchIndex& index,
                            std::size_t limit_per_type)
{
    const std::string normalized = normalize_search_text(query);
    if (normalized.empty()) {
        return {};
    }
    // Holds views into `normalized`, which therefore has to stay alive and unchanged until the
    // loop ends.
    const Query parsed(normalized);

    SearchResult result;
    for (const ItemKind kind : ITEM_KINDS) {
        std::vector<ItemIndex> ranked = ranked_matches(parsed, catalog.list(kind), index.of(kind));
        if (kind != ItemKind::Channel) {
            ranked = fold_versions(catalog.list(kind), ranked);
        }
        // Counted before the cut, so that the total includes matches beyond the limit. The min
        // below keeps resize from growing the list, which would add false hits on index 0. The
        // limit holds for each kind separately.
        result.total += ranked.size();
        ranked.resize(std::min(ranked.size(), limit_per_type));
        for (const ItemIndex item : ranked) {
            result.items.push_back({kind, item});
        }
    }
    return result;
}

CatalogItem presented_item(CatalogItem item, ItemKind kind)
{
    item.type = type_word(kind);
    item.extra.set("live", kind == ItemKind::Channel);
    if (kind == ItemKind::Channel) {
        // The name comes first, then the record's own title, then the fixed word; the old title is
        // read before it is overwritten.
        item.title = item.name.or_else(item.title.or_else("Canal"));
        item.meta = "Agora: " + (item.current.has_value() ? item.current.str() : "Programação disponível");
        item.badge = "AO VIVO";
        item.shade = item.shade.or_else("#25080D");
    }
    return item;
}

} // namespace vesko
