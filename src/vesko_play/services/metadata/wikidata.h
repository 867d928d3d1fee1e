#pragma once

/// Identifies a film in Wikidata, with one search and one read of the candidates.

#include "vesko_play/services/metadata/models.h"
#include "vesko_play/services/metadata/resilient_json_client.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesko::metadata {

struct WikidataMovieMatch {
    MetadataMatch match;
    std::optional<std::string> wikipedia_title; ///< Of the film's article in the Portuguese Wikipedia.
};

class WikidataClient {
public:
    WikidataClient(ResilientJsonClient& http, std::string base_url, std::string language);

    /// Nothing when no film is a trustworthy match. Throws what `get_json` does, and `MetadataResponseError`.
    std::optional<WikidataMovieMatch> search_movie(std::string_view nome_servidor, const std::string& titulo,
                                                   std::optional<int> ano) const;

private:
    std::vector<std::string> search_ids(const std::string& titulo) const;
    Json read_entities(const std::vector<std::string>& ids) const;
    Metadata describe(const Json& entity, std::string_view nome_servidor, const std::string& titulo,
                      std::optional<int> ano) const;

    ResilientJsonClient& http_;
    std::string base_url_;
    std::string language_;
};

} // namespace vesko::metadata
