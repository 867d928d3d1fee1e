/*
 * Moves a loaded bundle into shared lists, copies the records back out, and resolves episode
 * positions.
 */
#include "vesko_play/services/catalog/catalog.h"

#include <vector>

namespace vesko {
namespace {

std::vector<CatalogItem> copies_of(const ItemList& items)
{
    return {items.begin(), items.end()};
}

} // namespace

// Facts that came with the bundle are not taken over here; decorate_catalog is the way that reuses
// them.
Catalog::Catalog(CatalogBundle bundle)
    : source_type(std::move(bundle.source_type)),
      source_name(std::move(bundle.source_name)),
      movies(std::move(bundle.movies)),
      series(std::move(bundle.series)),
      channels(std::move(bundle.channels))
{}

const EpisodeItem* Catalog::episode(Position position) const
{
    const SharedList<EpisodeItem>& episodes = item(position).episode_items;
    // A negative episode turns into a huge index and so fails the size test as well. An index of 5
    // into a list since cut to 3 episodes gives null.
    const auto index = static_cast<std::size_t>(position.episode);
    return position.is_episode() && index < episodes.size() ? &episodes[index] : nullptr;
}

CatalogBundle Catalog::to_bundle() const
{
    return {.source_type = source_type,
            .source_name = source_name,
            .movies = copies_of(movies),
            .series = copies_of(series),
            .channels = copies_of(channels)};
}

} // namespace vesko
