#pragma once

/// Identifies a series in the show search of TVmaze.

#include "vesko_play/services/metadata/models.h"
#include "vesko_play/services/metadata/resilient_json_client.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesko::metadata {

class TVmazeClient {
public:
    TVmazeClient(ResilientJsonClient& http, const std::string& base_url);

    /// Nothing when no show is a trustworthy match. Throws what `get_json` does, and `MetadataResponseError`.
    std::optional<MetadataMatch> search_series(std::string_view nome_servidor, const std::string& titulo,
                                               std::optional<int> ano) const;

private:
    ResilientJsonClient& http_;
    std::string search_url_;
};

} // namespace vesko::metadata
