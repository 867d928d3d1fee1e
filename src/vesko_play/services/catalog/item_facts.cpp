/*
 * Condenses one record into the values that stand in for its texts. `derive_facts` collects them
 * from the helpers here and from the neighbouring modules; it has to build the title order before
 * the title prefix, which is cut from it.
 */
#include "vesko_play/services/catalog/item_facts.h"

#include "vesko_play/services/catalog/adult_content.h"
#include "vesko_play/services/catalog/category_label.h"
#include "vesko_play/services/catalog/identity_maps.h"
#include "vesko_play/support/collation.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <functional>

namespace vesko {
namespace {

/// Shares the record's own text whenever that is the value already.
SharedText category_of(const CatalogItem& item)
{
    const SharedText& stored = item.provider_category.empty() ? item.genre : item.provider_category;
    const std::string_view value = category_value(stored);
    return stored == value ? stored : SharedText(value);
}

void derive_genre_facts(const CatalogItem& item, ItemFacts& facts)
{
    const GenreMask derived = derived_genres(item);
    facts.related_genres = derived | label_genres(item.genre);
    // A stored list replaces the derived genres even when it is present and empty, which leaves
    // the mask at 0. Names outside the table add no bit and are only flagged.
    facts.genres = item.content_genres.has_value() ? 0 : derived;
    for (const std::string& name : item.content_genres) {
        const GenreMask genre = genre_bit(name);
        facts.genres |= genre;
        facts.unlisted_genres = facts.unlisted_genres || (genre == 0 && !text::is_blank(name));
    }
}

// Packs the first eight bytes with the first one highest, so that comparing numbers compares bytes
// as unsigned. Shorter text is filled with zeros: "ab" gives 0x6162000000000000. Equal prefixes
// decide nothing, and the full text must then be compared.
std::uint64_t sortable_prefix(std::string_view title)
{
    std::uint64_t prefix = 0;
    for (std::size_t at = 0; at < sizeof(prefix); ++at) {
        prefix = prefix << 8U | (at < title.size() ? static_cast<unsigned char>(title[at]) : 0U);
    }
    return prefix;
}

} // namespace

std::uint32_t identity_digest(const CatalogItem& item)
{
    const std::string_view identity = identity_of(item);
    const auto digest = static_cast<std::uint32_t>(std::hash<std::string_view>()(identity));
    // A hash whose low 32 bits are 0 becomes 1, which keeps 0 free to mean that there is no
    // identity.
    return identity.empty() ? 0 : std::max(1U, digest);
}

ItemFacts derive_facts(const CatalogItem& item)
{
    ItemFacts facts;
    facts.version = version_facts(item);
    const std::string_view title = item.title.or_else(item.name);
    facts.title_order = text::collation_key(title).append(1, '\0').append(text::casefold(title));
    facts.title_prefix = sortable_prefix(facts.title_order);
    facts.has_title = !item.title.empty();
    facts.titled = !text::is_blank(title);
    facts.identity_digest = identity_digest(item);
    facts.order = ordering_facts(item);
    facts.genre_keys = GenreKeys(item);
    facts.category = category_of(item);
    facts.adult = is_adult_item(item);
    derive_genre_facts(item, facts);
    return facts;
}

} // namespace vesko
