/*
 * Turns metadata records and batch summaries into JSON objects with a fixed set of keys. Optional
 * fields pass through or_null, so a missing value appears as null instead of removing its key, and
 * readers can rely on the same shape for each record.
 */
#include "vesko_play/services/metadata/models.h"

namespace vesko::metadata {
namespace {

// Tests presence, not content: an empty string or a zero that is present stays as it is, and only
// an absent value becomes null.
template <typename Value>
Json or_null(const std::optional<Value>& value)
{
    return value ? Json(*value) : Json();
}

} // namespace

Json Metadata::to_dict() const
{
    return {
        {"tipo", content_type_name(tipo)},
        {"nome_servidor", nome_servidor},
        {"titulo", titulo},
        {"titulo_original", or_null(titulo_original)},
        {"ano", or_null(ano)},
        {"sinopse", or_null(sinopse)},
        {"generos", generos},
        {"poster_url", or_null(poster_url)},
        {"wikidata_id", or_null(wikidata_id)},
        {"tvmaze_id", or_null(tvmaze_id)},
        {"wikipedia_url", or_null(wikipedia_url)},
        {"tvmaze_url", or_null(tvmaze_url)},
        {"fonte", fonte},
        {"fonte_url", or_null(fonte_url)},
        {"licenca", licenca},
        {"status", or_null(status)},
    };
}

Json CatalogEnrichmentResult::to_dict() const
{
    return {
        {"total", total},
        {"ja_existentes", ja_existentes},
        {"encontrados", encontrados},
        {"nao_encontrados", nao_encontrados},
        {"erros", erros},
        {"titulos_nao_encontrados", titulos_nao_encontrados},
        {"titulos_com_erro", titulos_com_erro},
    };
}

} // namespace vesko::metadata
