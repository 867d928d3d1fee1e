/*
 * Reduces a title's genre names to a set that can be merged and compared. A name whose search form
 * equals that of a listed genre becomes a bit in a mask; others go once each into one barred
 * string. Counting shared genres adds the common bits to the common entries.
 */
#include "vesko_play/services/catalog/genre_keys.h"

#include "vesko_play/services/catalog/search_text.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

namespace vesko {
namespace {

GenreMask listed_bit(std::string_view key)
{
    static const auto LISTED_KEYS = [] {
        std::array<std::string, GENRE_NAMES.size()> keys;
        std::ranges::transform(GENRE_NAMES, keys.begin(), normalize_search_text);
        return keys;
    }();
    const auto found = std::ranges::find(LISTED_KEYS, key);
    return found == LISTED_KEYS.end() ? 0 : GenreMask{1} << (found - LISTED_KEYS.begin());
}

/// Visits each key with its two bars.
template <typename Visit>
void for_each_entry(std::string_view entries, Visit visit)
{
    while (!entries.empty()) {
        // Searching from 1 skips the opening bar, so "|action||war|" gives length 8 and leaves
        // "|war|". An entry must have its closing bar: without one the length wraps to 0 and the
        // loop does not end.
        const std::size_t length = entries.find('|', 1) + 1;
        visit(entries.substr(0, length));
        entries.remove_prefix(length);
    }
}

} // namespace

GenreKeys::GenreKeys(const CatalogItem& item)
{
    for (const std::string& name :
         item.metadata_genres.empty() ? item.content_genres : item.metadata_genres) {
        const std::string key = normalize_search_text(name);
        if (const GenreMask bit = listed_bit(key)) {
            listed_ |= bit;
        } else if (!key.empty()) {
            add_unlisted('|' + key + '|');
        }
    }
}

void GenreKeys::add(const GenreKeys& other)
{
    listed_ |= other.listed_;
    for_each_entry(other.unlisted_, [this](std::string_view entry) { add_unlisted(entry); });
}

int GenreKeys::count_shared(const GenreKeys& other) const
{
    int count = std::popcount(listed_ & other.listed_);
    if (!unlisted_.empty()) {
        for_each_entry(other.unlisted_,
                       [&](std::string_view entry) { count += text::contains(unlisted_, entry) ? 1 : 0; });
    }
    return count;
}

void GenreKeys::add_unlisted(std::string_view entry)
{
    // The bars make this a match of whole keys: "|war|" is not found in "|warfare|".
    if (!text::contains(unlisted_, entry)) {
        unlisted_ = unlisted_.str().append(entry);
    }
}

} // namespace vesko
