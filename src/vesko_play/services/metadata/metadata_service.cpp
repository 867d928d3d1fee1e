/*
 * Answers questions about titles, items, catalogue bundles and JSON lists by joining the finder,
 * the cache and the merge functions. Lookups by name, by item and by list go through finder_,
 * while aplicar_cache_catalogo reads repository_ directly and sends no request. Where metadata is
 * disabled, each of these returns an empty result before reaching either of them. look_up_item
 * only reads the item, and changes are made afterwards by apply_lookup or apply_metadata, so a
 * caller can separate a slow lookup from the merge.
 */
#include "vesko_play/services/metadata/metadata_service.h"

#include "vesko_play/services/catalog/catalog_decoration.h"
#include "vesko_play/services/catalog/genres.h"
#include "vesko_play/services/metadata/batch_enrichment.h"
#include "vesko_play/services/metadata/errors.h"
#include "vesko_play/services/metadata/logging_setup.h"
#include "vesko_play/support/parallel.h"
#include "vesko_play/support/text.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vesko::metadata {
namespace {

constexpr std::size_t MATCHES_PER_BLOCK = 512;

} // namespace

// The repository and the finder are built from config_, not from the parameter, which has been
// moved from by then. This depends on config_ being declared before them in the class.
MetadataService::MetadataService(MetadataConfig config, const HttpClient& http, const Clock& clock)
    : config_(std::move(config)),
      clock_(clock),
      repository_(config_.database_path, clock),
      finder_(config_, repository_, http, clock)
{
    configure_metadata_logging(config_.log_path);
}

std::optional<Metadata> MetadataService::buscar_metadata(std::string_view nome,
                                                         std::optional<std::string_view> tipo, bool atualizar)
{
    const std::string name = text::collapse_spaces(nome);
    if (!config_.enabled || name.empty()) {
        return std::nullopt;
    }
    const auto type = normalize_content_type(tipo.value_or(""));
    // An absent tipo and an unknown word both normalise to nothing, so tipo itself is tested too:
    // leaving it out searches both types, while passing "" throws. A disabled service or an empty
    // name returns earlier, whatever tipo says.
    if (tipo && !type) {
        throw std::invalid_argument("tipo deve ser 'movie', 'series', 'filme' ou 'série'.");
    }
    auto match = finder_.find({name, type, atualizar});
    return match ? std::optional(std::move(match->metadata)) : std::nullopt;
}

CatalogItem MetadataService::enriquecer_conteudo(CatalogItem item, ContentType tipo)
{
    // The lookup finishes before apply_lookup starts to change the item it read from.
    apply_lookup(item, look_up_item(item, tipo), clock_);
    return item;
}

ItemLookup MetadataService::look_up_item(const CatalogItem& item, ContentType tipo)
{
    const std::string_view title = item.title.or_else(item.name);
    if (!config_.enabled || text::is_blank(title)) {
        return {};
    }
    try {
        return {.checked = true,
                .match = finder_.find(
                    {.nome_servidor = title, .tipo = tipo, .year_hint = plausible_year(item.year.value())})};
    } catch (const MetadataConfigurationError&) {
        // Only this error becomes an unchecked result; other exceptions from the finder pass to
        // the caller.
        return {}; // a card waits for the settings that allow its lookup, with no error to show
    }
}

std::size_t MetadataService::aplicar_cache_catalogo(CatalogBundle& bundle) const
{
    if (!config_.enabled) {
        return 0;
    }
    // Films come first and series after them, and the states return in that order. With 3 films
    // and 2 series, state 4 is therefore series 1.
    std::vector<TypedTitle> titles;
    titles.reserve(bundle.movies.size() + bundle.series.size());
    for (const CatalogItem& movie : bundle.movies) {
        titles.push_back({movie.title, ContentType::Movie});
    }
    for (const CatalogItem& series : bundle.series) {
        titles.push_back({series.title, ContentType::Series});
    }
    const CacheStates states = repository_.load_found_for_items(titles, config_.cache_ttl_days);

    struct Match {
        ItemKind kind;
        std::size_t index;
        const MetadataMatch* match;
    };
    // Collected first so that the parallel blocks hold only records with something to merge. The
    // pointers lead into states, which must outlive the loop below.
    std::vector<Match> matches;
    const std::size_t films = bundle.movies.size();
    for (std::size_t index = 0; index < states.size(); ++index) {
        if (const auto& state = states[index]; state && state->match) {
            matches.push_back(index < films ? Match{ItemKind::Movie, index, &*state->match}
                                            : Match{ItemKind::Series, index - films, &*state->match});
        }
    }
    // Each record occurs at most once in matches, so no two blocks merge into the same item.
    parallel_for(matches.size(), MATCHES_PER_BLOCK, [&](std::size_t begin, std::size_t end) {
        for (const auto& [kind, index, match] : std::span(matches).subspan(begin, end - begin)) {
            CatalogItem& item = bundle.list(kind)[index];
            apply_metadata(item, *match, clock_);
            // Decoration follows the merge because it has to reflect the merged values. An item
            // without content_genres keeps it unset.
            if (item.content_genres.has_value()) {
                decorate_content_genres(item);
            }
            redecorate(bundle, kind, index);
        }
    });
    return matches.size();
}

CatalogEnrichmentResult MetadataService::enriquecer_catalogo(std::span<Json> lista_conteudos,
                                                             bool atualizar_itens)
{
    if (!config_.enabled || lista_conteudos.empty()) {
        return {.total = lista_conteudos.size()};
    }
    return enrich_batch(lista_conteudos, config_, repository_, finder_,
                        [&](Json& entry, const MetadataMatch& match) {
                            // Plain names, and all entries when atualizar_itens is false, are
                            // still looked up and counted but stay unchanged.
                            if (atualizar_itens && entry.is_object()) {
                                apply_metadata(entry, match, clock_);
                            }
                        });
}

void MetadataService::close()
{
    // The repository needs no closing, since it opens a connection for each operation and keeps
    // none.
    finder_.close();
}

} // namespace vesko::metadata
