#pragma once

/// Turns the lists of an Xtream server into catalogue items.
///
/// Every object of a list gives one item, in the server's order, however incomplete it is. A reply that is no
/// list gives none.

#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/providers/provider_json.h"
#include "vesko_play/services/providers/xtream_session.h"

#include <cstddef>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesko::xtream {

/// Category names by the text form of their id.
using CategoryMap = std::unordered_map<std::string, SharedText>;

CategoryMap category_map(ProviderValue reply);

std::vector<MovieItem> movie_items(ProviderValue reply, const CategoryMap& categories,
                                   const XtreamSession& access);
std::vector<SeriesItem> series_items(ProviderValue reply, const CategoryMap& categories);
std::vector<ChannelItem> channel_items(ProviderValue reply, const CategoryMap& categories,
                                       const XtreamSession& access);

/// The short label of a source, from its reply to the sign-in.
std::string source_name(ProviderValue authentication, std::string_view base_url);

/// How many elements one pass over `items` meets, whatever the kind of range: one that can be read only once
/// is used up.
template <std::ranges::input_range Items>
std::size_t item_count(Items&& items)
{
    return static_cast<std::size_t>(std::ranges::distance(items));
}

} // namespace vesko::xtream
