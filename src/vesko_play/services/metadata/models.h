#pragma once

/// What the sources know about a work, and the summary of a batch of lookups.

#include "vesko_play/services/metadata/content_type.h"
#include "vesko_play/support/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesko::metadata {

/// The same record whichever source supplied it.
struct Metadata {
    ContentType tipo = ContentType::Movie;
    std::string nome_servidor; ///< The name exactly as the provider lists it.
    std::string titulo;
    std::optional<std::string> titulo_original{};
    std::optional<int> ano{};
    std::optional<std::string> sinopse{};
    std::vector<std::string> generos{};
    std::optional<std::string> poster_url{};
    std::optional<std::string> wikidata_id{};
    std::optional<std::int64_t> tvmaze_id{};
    std::optional<std::string> wikipedia_url{};
    std::optional<std::string> tvmaze_url{};
    std::string fonte{};
    std::optional<std::string> fonte_url{};
    std::string licenca{};
    std::optional<std::string> status{};

    /// Every field under its own name, in order; an absent one is null.
    Json to_dict() const;

    friend bool operator==(const Metadata&, const Metadata&) = default;
};

struct MetadataMatch {
    Metadata metadata;
    double confidence = 0.0; ///< From 0 to 1.

    friend bool operator==(const MetadataMatch&, const MetadataMatch&) = default;
};

struct CatalogEnrichmentResult {
    std::size_t total = 0;
    std::size_t ja_existentes = 0; ///< Answered by the bulk read of the cache.
    std::size_t encontrados = 0;
    std::size_t nao_encontrados = 0;
    std::size_t erros = 0;
    std::vector<std::string> titulos_nao_encontrados{};
    std::vector<std::string> titulos_com_erro{};

    Json to_dict() const;
};

} // namespace vesko::metadata
