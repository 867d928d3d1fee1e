#pragma once

/// Requests to the Action API, which Wikidata and Wikipedia share.

#include "vesko_play/services/metadata/resilient_json_client.h"

#include <string>

namespace vesko::metadata {

/// "maxlag" lets a busy site turn the request away, as Wikimedia asks of clients that can wait.
inline Json call_action_api(ResilientJsonClient& http, const std::string& base_url, url::Query params)
{
    params.insert(params.end(), {{"format", "json"}, {"formatversion", "2"}, {"maxlag", "5"}});
    return http.get_json(base_url + "/w/api.php", params);
}

} // namespace vesko::metadata
