/*
 * Compares genre bit masks to find the relatives of one title. A first pass keeps the candidates
 * that pass the genre rules, and a sort by weighted overlap then picks the leading ones.
 */
#include "vesko_play/services/browsing/related_titles.h"

#include "vesko_play/services/browsing/title_key.h"
#include "vesko_play/services/catalog/genres.h"
#include "vesko_play/support/sorting.h"

#include <bit>
#include <utility>

namespace vesko {
namespace {

constexpr std::size_t RELATED_COUNT = 12;

constexpr GenreMask ANIMATION = genre_bit("Animação");
constexpr GenreMask DISTINCTIVE = ANIMATION | genre_bit("Documentário") | genre_bit("Terror")
                                  | genre_bit("Guerra") | genre_bit("Ficção científica")
                                  | genre_bit("Fantasia");

bool are_related(GenreMask genres, GenreMask candidate)
{
    const GenreMask common = genres & candidate;
    // The exclusive or leaves the animation bit set when exactly one of the two has it.
    if (common == 0 || ((genres ^ candidate) & ANIMATION) != 0) {
        return false;
    }
    // One-sided: a distinctive genre that only the candidate has does not rule it out.
    if ((genres & DISTINCTIVE) != 0 && (common & DISTINCTIVE) == 0) {
        return false;
    }
    // Where both have several genres, a single one in common is a coincidence.
    return std::has_single_bit(genres) || std::has_single_bit(candidate) || !std::has_single_bit(common);
}

// A shared distinctive genre counts three and any other one, so horror plus a plain genre gives 2
// + 2 = 4, against 2 for two plain genres.
int kinship(GenreMask common)
{
    return std::popcount(common) + 2 * std::popcount(common & DISTINCTIVE);
}

} // namespace

std::vector<ItemIndex> related_titles(const ItemList& items, const CatalogItem& item)
{
    const ItemFacts own = derive_facts(item);
    const auto related = items.indexes_where([&](ItemIndex index) {
        const ItemFacts& facts = items.facts(index);
        // The digest spares reading the record of nearly every candidate.
        const bool may_be_itself = item.id.empty() || facts.identity_digest == own.identity_digest;
        return facts.adult == own.adult && are_related(own.related_genres, facts.related_genres)
               && !(may_be_itself && items[index].id == item.id);
    });
    const auto rank_key = [&](ItemIndex index) {
        const ItemFacts& facts = items.facts(index);
        // Negated because the sort is ascending; equal kinship falls back to title order.
        return std::pair(-kinship(own.related_genres & facts.related_genres), TitleKey::of_title(facts));
    };
    return sorted_by(related, rank_key, RELATED_COUNT);
}

} // namespace vesko
