#pragma once

/// Readers of the fields that Xtream lists and details have in common, and that every panel writes its own
/// way.

#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/providers/provider_json.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace vesko::xtream {

/// The trimmed address when it is an HTTP(S) one that may name a picture, else the empty text.
std::string clean_image_url(ProviderValue value);
/// The first usable address under the keys that a film's cover may have.
std::string movie_cover_url(ProviderValue record);
/// The first usable address under the keys that a backdrop may have, each a text or a list.
std::string backdrop_url(ProviderValue record);

/// The date of addition, as the provider wrote it.
std::string provider_added_at(ProviderValue record);

/// The number without its fraction.
std::optional<std::int64_t> whole_number(ProviderValue value);
/// The first whole number that is not negative, else `fallback`.
std::int64_t positive_int(std::initializer_list<ProviderValue> values, std::int64_t fallback = 0);

/// "90 min" for "01:30:00" or, without a text, for 5400 seconds; any other text is kept.
std::string duration_label(std::string_view duration, std::int64_t seconds);

/// Sets `plot`, and credits the provider when there is one.
void set_plot(CatalogItem& item, ProviderValue plot);

/// Films and episodes carry their running time in `info`, or else in the record around or beside it.
template <typename Item>
void set_duration(Item& item, ProviderValue info, ProviderValue other)
{
    item.duration_seconds = positive_int({info["duration_secs"], other["duration_secs"]});
    item.duration =
        duration_label(info["duration"].or_else(other["duration"]).trimmed_or(), item.duration_seconds);
}

} // namespace vesko::xtream
