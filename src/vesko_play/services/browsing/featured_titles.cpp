/*
 * Picks the title to feature, either from the newest additions or from the items a grid shows.
 * Both ways build a small pool without adult items, prefer better artwork and fold versions.
 * choose_recent_featured then leaves the choice to the stored rotation, while next_featured steps
 * on from the title shown now and stores nothing.
 */
#include "vesko_play/services/browsing/featured_titles.h"

#include "vesko_play/services/browsing/catalog_ordering.h"
#include "vesko_play/support/sorting.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vesko {
namespace {

constexpr std::size_t RECENT_POOL_SIZE = 12;
constexpr std::size_t VISIBLE_POOL_SIZE = 24;

// The order of the values matters: std::max and the descending sort below treat a later one as
// better.
enum class Artwork { None, Cover, Backdrop };

Artwork artwork_of(const CatalogItem& item)
{
    if (has_backdrop(item)) {
        return Artwork::Backdrop;
    }
    return item.logo_url.empty() ? Artwork::None : Artwork::Cover;
}

std::vector<ItemIndex> recent_pool(const ItemList& items)
{
    const auto candidates = items.indexes_where([&](ItemIndex index) {
        const ItemFacts& facts = items.facts(index);
        return facts.has_title && facts.titled && !facts.adult;
    });
    const auto added = [&](ItemIndex index) { return items.facts(index).order.added_stamp; };
    // Folding comes before the cut, so that further versions of one work do not take places from
    // other works.
    std::vector<ItemIndex> pool = fold_versions(items, sorted_by<Direction::Descending>(candidates, added));
    pool.resize(std::min(pool.size(), RECENT_POOL_SIZE));

    Artwork best = Artwork::None;
    for (const ItemIndex index : pool) {
        best = std::max(best, artwork_of(items[index]));
    }
    // If 3 of 12 titles have a backdrop, only those 3 stay. If none has a backdrop or a cover,
    // `best` is None and all stay.
    std::erase_if(pool, [&](ItemIndex index) { return artwork_of(items[index]) != best; });
    return pool;
}

} // namespace

bool has_backdrop(const CatalogItem& item)
{
    // Trimmed and in lower case, so spaces around the address or a scheme in capitals do not hide
    // a backdrop.
    const std::string address =
        text::ascii_lower(text::trim(item.backdrop_url.or_else(item.extra.text("backdrop"))));
    return address.starts_with("https://") || address.starts_with("http://");
}

std::optional<ItemIndex> choose_recent_featured(const ItemList& items, const FeaturedRotationStore& store,
                                                std::string_view source_fingerprint,
                                                std::string_view content_type)
{
    const std::vector<ItemIndex> pool = recent_pool(items);
    // The identifiers follow the order of the pool, so the place that the store returns is valid
    // in both. An empty pool yields no place and thus no title.
    std::vector<std::string> ids(pool.size());
    std::ranges::transform(pool, ids.begin(), [&](ItemIndex index) { return items[index].id.str(); });
    const auto place = store.choose_next(source_fingerprint, content_type, ids);
    return place ? std::optional(pool[*place]) : std::nullopt;
}

std::optional<ItemIndex> next_featured(const ItemList& items, std::span<const ItemIndex> visible,
                                       std::string_view current_id)
{
    const auto artwork = [&](ItemIndex index) { return artwork_of(items[index]); };
    std::vector<ItemIndex> pool;
    for (const ItemIndex index : visible.first(std::min(visible.size(), VISIBLE_POOL_SIZE))) {
        const CatalogItem& item = items[index];
        // Unlike in recent_pool, an item without any artwork is left out altogether.
        if (!item.id.empty() && !item.title.empty() && artwork(index) != Artwork::None
            && !items.facts(index).adult) {
            pool.push_back(index);
        }
    }
    pool = fold_versions(items, sorted_by<Direction::Descending>(pool, artwork));

    const auto current =
        std::ranges::find_if(pool, [&](ItemIndex index) { return items[index].id == current_id; });
    // A current title outside the pool, for instance one beyond the first 24 visible items, leads
    // to the best of the pool.
    if (current == pool.end()) {
        return pool.empty() ? std::nullopt : std::optional(pool.front());
    }
    // The only candidate is the title already shown, so there is nothing to change to.
    if (pool.size() == 1) {
        return std::nullopt;
    }
    // In a pool of A, B and C, B is followed by C, and C by A.
    return current + 1 == pool.end() ? pool.front() : *(current + 1);
}

} // namespace vesko
