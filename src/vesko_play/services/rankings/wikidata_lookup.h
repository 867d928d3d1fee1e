#pragma once

/// Asks Wikidata for the other titles and the years of the ranked films.

#include "vesko_play/services/rankings/weekly_top_ten_record.h"
#include "vesko_play/support/http_client.h"

#include <string_view>

namespace vesko {

// Both block on the network. `base` carries the headers and time-outs of every request. After a failure the
// records are as they were, and no request is repeated.

/// One query for all the films whose English label is exactly a record's title.
void enrich_with_wikidata(WeeklyTopTen& records, const HttpClient& http, HttpRequest base,
                          std::string_view sparql_url);

/// Searches by title for each record that still has no aliases. A single confident film resolves it; several
/// are left as its candidates.
void search_missing_wikidata_aliases(WeeklyTopTen& records, const HttpClient& http, const HttpRequest& base,
                                     std::string_view api_url);

} // namespace vesko
