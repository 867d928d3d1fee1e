/*
 * Answers a lookup from the repository when it can, and otherwise asks the public sources and
 * stores the result. find_match handles one type and is where the cache is read and written;
 * find_without_type runs it for both types and compares the confidences. Films go through Wikidata
 * and then Wikipedia, which share one HTTP client, while series go to TVmaze through another. An
 * exception from a source skips the saving, so a failure is not remembered as "not found".
 */
#include "vesko_play/services/metadata/metadata_finder.h"

#include "vesko_play/services/metadata/errors.h"
#include "vesko_play/services/metadata/logging_setup.h"

#include <cmath>
#include <exception>
#include <utility>

namespace vesko::metadata {
namespace {

/// The lead in confidence that a film needs over a series of the same name, or the other way round.
constexpr double AUTO_TYPE_MARGIN = 0.12;

RequestPolicy request_policy(const MetadataConfig& config, Clock::Seconds minimum_interval)
{
    return {config.user_agent, config.timeout, config.max_retries, config.backoff_base, minimum_interval};
}

/// The identification stays Wikidata's; the credit goes to the source of the text.
void add_introduction(Metadata& film, WikipediaExtract extract)
{
    // Without a text nothing changes, and the credit stays as it was.
    if (!extract.synopsis) {
        return;
    }
    film.sinopse = std::move(extract.synopsis);
    if (extract.page_url) {
        film.wikipedia_url = std::move(extract.page_url);
    }
    film.fonte = "Wikipedia";
    // Taken after the replacement above, so it names the page of the text; if the extract gave no
    // address, the film's earlier one serves.
    film.fonte_url = film.wikipedia_url;
    film.licenca = WIKIPEDIA_LICENSE;
}

} // namespace

// `config` and `repository` are kept by reference and must outlive the finder. The HTTP clients
// have to stay declared ahead of the source clients, which are built on them.
MetadataFinder::MetadataFinder(const MetadataConfig& config, MetadataRepository& repository,
                               const HttpClient& http, const Clock& clock)
    : config_(config),
      repository_(repository),
      clock_(clock),
      wikimedia_http_(request_policy(config, config.wikimedia_request_interval), http, clock),
      tvmaze_http_(request_policy(config, config.tvmaze_request_interval), http, clock),
      wikidata_(wikimedia_http_, config.wikidata_url, config.language),
      wikipedia_(wikimedia_http_, config.wikipedia_url),
      tvmaze_(tvmaze_http_, config.tvmaze_url)
{}

std::optional<MetadataMatch> MetadataFinder::find(const LookupRequest& request)
{
    return request.tipo ? find_match(request, *request.tipo) : find_without_type(request);
}

void MetadataFinder::close()
{
    wikimedia_http_.close();
    tvmaze_http_.close();
}

std::optional<MetadataMatch> MetadataFinder::find_match(const LookupRequest& request, ContentType type)
{
    const TypedTitle title{request.nome_servidor, type};
    if (!request.atualizar) {
        if (auto cached = repository_.get(title, {config_.cache_ttl_days, config_.not_found_ttl_days})) {
            // A stored miss is an answer too: it returns nothing here without asking the source
            // again.
            return std::move(cached->match);
        }
    }

    ParsedTitle parsed = extrair_titulo_ano(request.nome_servidor, clock_);
    // Nothing is stored for a name that leaves no title, as no source has been asked.
    if (parsed.titulo.empty()) {
        return std::nullopt;
    }
    // A year in the name wins over the hint.
    if (!parsed.ano) {
        parsed.ano = request.year_hint;
    }

    auto match = type == ContentType::Series
                     ? tvmaze_.search_series(request.nome_servidor, parsed.titulo, parsed.ano)
                     : search_movie(request.nome_servidor, parsed);
    if (match) {
        repository_.save(*match);
    } else {
        repository_.save_not_found(title);
    }
    return match;
}

std::optional<MetadataMatch> MetadataFinder::find_without_type(const LookupRequest& request)
{
    std::optional<MetadataMatch> movie;
    std::exception_ptr films_refused;
    // A name that looks like a series never reaches the films' side, nor its refusal.
    if (!parece_serie(request.nome_servidor)) {
        try {
            movie = find_match(request, ContentType::Movie);
        } catch (const MetadataConfigurationError&) {
            // Only the refusal by configuration waits for the series' result; other failures of
            // the film lookup leave at once, before any series is tried.
            films_refused = std::current_exception();
        }
    }
    const auto series = find_match(request, ContentType::Series);
    // Without the films' side there is no telling how far a series leads: only finding one settles it.
    if (films_refused && !series) {
        std::rethrow_exception(films_refused);
    }
    // A kind found alone wins whatever its confidence; the margin applies only between two
    // matches.
    if (!movie || !series) {
        return movie ? movie : series;
    }
    // A film at 0.90 against a series at 0.80 is refused; at 0.95 the film wins. Each match was
    // stored under its own type by then, so a later lookup that names the type can still use it.
    if (std::abs(movie->confidence - series->confidence) < AUTO_TYPE_MARGIN) {
        SERVICE_LOGGER.info("Tipo ambíguo recusado para: {}", request.nome_servidor);
        return std::nullopt;
    }
    return movie->confidence > series->confidence ? movie : series;
}

std::optional<MetadataMatch> MetadataFinder::search_movie(std::string_view nome_servidor,
                                                          const ParsedTitle& parsed)
{
    // Reached only past the cache, so films stored earlier are still served under the default
    // User-Agent.
    if (config_.user_agent == DEFAULT_USER_AGENT) {
        // test_and_set returns the old value, so a single thread logs the warning, while the
        // exception is thrown each time.
        if (!films_refusal_told_.test_and_set()) {
            SERVICE_LOGGER.warning("Filmes ficam sem metadados públicos até METADATA_USER_AGENT ter nome, "
                                   "versão e contato; as séries seguem do TVmaze.");
        }
        throw MetadataConfigurationError(
            "Configure METADATA_USER_AGENT com nome, versão e contato antes de consultar a Wikimedia.");
    }
    auto film = wikidata_.search_movie(nome_servidor, parsed.titulo, parsed.ano);
    if (!film) {
        return std::nullopt;
    }
    if (film->wikipedia_title) {
        // An exception here abandons the film as well, so it is not cached without its
        // introduction.
        add_introduction(film->match.metadata, wikipedia_.fetch_intro(*film->wikipedia_title));
    }
    return std::move(film->match);
}

} // namespace vesko::metadata
