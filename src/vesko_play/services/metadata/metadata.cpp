/*
 * Forwards two free functions to one MetadataService for the whole process, built on first use.
 * The clock and the HTTP client are declared before it, so they outlive it; if building it throws,
 * the next call tries again.
 */
#include "vesko_play/services/metadata/metadata.h"

namespace vesko::metadata {
namespace {

MetadataService& default_service()
{
    static const Clock clock;
    static const HttpClient http;
    static MetadataService service(MetadataConfig::standalone(), http, clock);
    return service;
}

} // namespace

std::optional<Metadata> buscar_metadata(std::string_view nome, std::optional<std::string_view> tipo,
                                        bool atualizar)
{
    return default_service().buscar_metadata(nome, tipo, atualizar);
}

CatalogEnrichmentResult enriquecer_catalogo(std::span<Json> lista_conteudos)
{
    return default_service().enriquecer_catalogo(lista_conteudos);
}

} // namespace vesko::metadata
