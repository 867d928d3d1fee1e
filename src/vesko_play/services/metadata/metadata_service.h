#pragma once

/// Public synopses, posters and genres for catalogue titles, from TVmaze, Wikidata and Wikipedia, cached.

#include "vesko_play/services/catalog/catalog_bundle.h"
#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/metadata/config.h"
#include "vesko_play/services/metadata/metadata_finder.h"
#include "vesko_play/services/metadata/metadata_merge.h"
#include "vesko_play/services/metadata/models.h"
#include "vesko_play/services/metadata/repository.h"
#include "vesko_play/support/clock.h"
#include "vesko_play/support/http_client.h"
#include "vesko_play/support/value.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace vesko::metadata {

/// Usable from any number of threads; lookups block on the network. Failures of the sources (errors.h) and of
/// the cache reach the caller, and nothing is cached for them. While disabled, it touches neither.
class MetadataService {
public:
    /// Opens the metadata log, and sends nothing.
    MetadataService(MetadataConfig config, const HttpClient& http, const Clock& clock);

    /// Looks one name up. A `tipo` that names no type throws `std::invalid_argument`; without one, both are
    /// tried. `atualizar` ignores what is cached.
    std::optional<Metadata> buscar_metadata(std::string_view nome, std::optional<std::string_view> tipo = {},
                                            bool atualizar = false);

    /// A copy of `item` with what a lookup adds to it. A film that the settings keep from the sources stays
    /// unchecked, without an error.
    CatalogItem enriquecer_conteudo(CatalogItem item, ContentType tipo);
    /// The lookup alone, for a caller whose record may change meanwhile: follow it with `apply_lookup`.
    ItemLookup look_up_item(const CatalogItem& item, ContentType tipo);

    /// Merges the cached matches into the films and series, without any request, and returns how many got
    /// one. A record decorated as it was read is decorated again.
    std::size_t aplicar_cache_catalogo(CatalogBundle& bundle) const;

    /// Looks up every entry: a JSON object with a name and perhaps a type, or a plain name. With
    /// `atualizar_itens`, objects receive their match. A failed lookup is counted, not thrown.
    CatalogEnrichmentResult enriquecer_catalogo(std::span<Json> lista_conteudos, bool atualizar_itens = true);

    /// Aborts the requests and waits of running lookups, and fails later ones that need a source.
    void close();

private:
    MetadataConfig config_;
    const Clock& clock_;
    MetadataRepository repository_;
    MetadataFinder finder_;
};

} // namespace vesko::metadata
