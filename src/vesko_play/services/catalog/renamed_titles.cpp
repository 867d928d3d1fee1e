/*
 * Indexes titles by the digest in their identifiers and answers at which place the title behind a
 * former identifier stands. `add` collects the titles, and `sort` then orders them by digest and
 * marks the shared ones. `find` relies on that order for its binary search, so it must come last.
 */
#include "vesko_play/services/catalog/renamed_titles.h"

#include "vesko_play/services/catalog/item_helpers.h"

#include <algorithm>

namespace vesko {

void RenamedTitles::add(std::string_view identifier, std::uint32_t place)
{
    const std::optional<RenamingKey> key = renaming_key(identifier);
    if (!key) {
        // The place is dropped with the title, but the caller has counted it, so later places
        // still match the list.
        return;
    }
    auto prefix = std::ranges::find(prefixes_, key->prefix);
    if (prefix == prefixes_.end()) {
        prefix = prefixes_.emplace(prefixes_.end(), key->prefix);
    }
    titles_.push_back({.digest = key->digest,
                       .place = place,
                       .prefix = static_cast<std::uint32_t>(prefix - prefixes_.begin())});
}

void RenamedTitles::sort()
{
    std::ranges::sort(titles_, {}, &Title::digest);
    for (auto title = titles_.begin(); title != titles_.end();) {
        const auto next = std::ranges::find_if(
            title, titles_.end(), [&](const Title& other) { return other.digest != title->digest; });
        if (next - title > 1) {
            // Shared, under one prefix or two: none of these titles can be told by it.
            std::for_each(title, next, [](Title& same) { same.shared = true; });
        }
        title = next;
    }
}

std::optional<std::uint32_t> RenamedTitles::find(std::string_view former_identifier) const
{
    const std::optional<RenamingKey> key = renaming_key(former_identifier);
    if (!key) {
        return std::nullopt;
    }
    const auto found = std::ranges::lower_bound(titles_, key->digest, {}, &Title::digest);
    // The prefix is compared as text, since that of the former identifier may have no entry in
    // `prefixes_`.
    if (found == titles_.end() || found->digest != key->digest || found->shared
        || prefixes_[found->prefix] != key->prefix) {
        return std::nullopt;
    }
    return found->place;
}

} // namespace vesko
