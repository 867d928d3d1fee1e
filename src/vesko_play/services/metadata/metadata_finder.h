#pragma once

/// Finds the work behind a provider's name: in the cache first, then in the public sources.

#include "vesko_play/services/metadata/config.h"
#include "vesko_play/services/metadata/models.h"
#include "vesko_play/services/metadata/parser.h"
#include "vesko_play/services/metadata/repository.h"
#include "vesko_play/services/metadata/resilient_json_client.h"
#include "vesko_play/services/metadata/tvmaze.h"
#include "vesko_play/services/metadata/wikidata.h"
#include "vesko_play/services/metadata/wikipedia.h"

#include <atomic>
#include <optional>
#include <string_view>

namespace vesko::metadata {

struct LookupRequest {
    std::string_view nome_servidor;
    /// Without one, both kinds are tried and the clearly better match wins.
    std::optional<ContentType> tipo{};
    /// Skips the cache's answer; the new one is stored all the same.
    bool atualizar = false;
    /// Stands in when the name carries no year.
    std::optional<int> year_hint{};
};

/// Usable from any thread.
class MetadataFinder {
public:
    MetadataFinder(const MetadataConfig& config, MetadataRepository& repository, const HttpClient& http,
                   const Clock& clock);

    /// Every answer of a source is cached, a failure never. Failures of the sources and of the cache pass
    /// through; a film that is not cached throws `MetadataConfigurationError` under the default User-Agent,
    /// which the log tells once. Without a type, that refusal is thrown only when no series is found either.
    std::optional<MetadataMatch> find(const LookupRequest& request);

    void close();

private:
    std::optional<MetadataMatch> find_match(const LookupRequest& request, ContentType type);
    std::optional<MetadataMatch> find_without_type(const LookupRequest& request);
    std::optional<MetadataMatch> search_movie(std::string_view nome_servidor, const ParsedTitle& parsed);

    const MetadataConfig& config_;
    MetadataRepository& repository_;
    const Clock& clock_;
    ResilientJsonClient wikimedia_http_;
    ResilientJsonClient tvmaze_http_;
    WikidataClient wikidata_;
    WikipediaClient wikipedia_;
    TVmazeClient tvmaze_;
    std::atomic_flag films_refusal_told_;
};

} // namespace vesko::metadata
