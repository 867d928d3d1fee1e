#pragma once

/// Turns an Xtream server's reply about one film or series into a record. What is missing or mistyped becomes
/// the empty text or zero, which the merge into a card takes as nothing new.

#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/providers/provider_json.h"
#include "vesko_play/services/providers/xtream_session.h"

#include <string_view>

namespace vesko::xtream {

MovieDetails movie_details(ProviderValue reply, std::string_view movie_id);
SeriesDetails series_details(ProviderValue reply, std::string_view series_id, const XtreamSession& access);

} // namespace vesko::xtream
