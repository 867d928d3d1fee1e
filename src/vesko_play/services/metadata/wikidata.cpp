/*
 * Finds a film in two requests: `search_ids` turns the title into item ids, and `read_entities`
 * loads all of those at once. `search_movie` drops the entities that are not films, scores the
 * rest by title and year, and lets `choose_candidate` pick one against the threshold. `describe`
 * then builds the metadata, and the sitelink's title is returned beside it. Candidates are
 * pointers into the loaded entities, which must therefore outlive the choice and the description.
 */
#include "vesko_play/services/metadata/wikidata.h"

#include "vesko_play/services/metadata/action_api.h"
#include "vesko_play/services/metadata/answer_fields.h"
#include "vesko_play/services/metadata/errors.h"
#include "vesko_play/services/metadata/matching.h"
#include "vesko_play/services/metadata/wikidata_entity.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vesko::metadata {
namespace {

constexpr const char* WIKIDATA_LICENSE = "CC0 1.0";
constexpr double MOVIE_CONFIDENCE_THRESHOLD = 0.74;
constexpr double DIRECT_FILM_BONUS = 0.04;

// The second way to pass as a film, for entities whose class is not the film class itself. Markers
// are compared with case-folded descriptions, so a new one has to be in lower case.
constexpr std::array<std::string_view, 8> FILM_DESCRIPTION_MARKERS{
    "filme", "film", "movie", "longa-metragem", "curta-metragem", "documentário", "documentary", "película"};

std::optional<std::string> label(const Json& entity, std::string_view language)
{
    return trimmed_text(field(field(field(entity, "labels"), language), "value"));
}

// A title match may come from a label or from an alias, in Portuguese or in English. A missing
// label leaves an empty string in the list.
std::vector<std::string> candidate_titles(const Json& entity)
{
    std::vector<std::string> titles;
    for (const std::string_view language : {"pt", "en"}) {
        titles.push_back(label(entity, language).value_or(""));
        for (const Json& alias : elements(field(field(entity, "aliases"), language))) {
            titles.push_back(text_or(field(alias, "value")));
        }
    }
    return titles;
}

// Only the first stated title is looked at. If it is blank, the English label takes its place, not
// the next statement.
std::optional<std::string> original_title(const Json& entity)
{
    const auto titles = stated_titles(entity);
    const auto stated = titles.empty() ? std::nullopt : trimmed_text(titles.front());
    return stated ? stated : label(entity, "en");
}

} // namespace

// An empty `language` becomes "pt", so the requests built from it always name a language.
WikidataClient::WikidataClient(ResilientJsonClient& http, std::string base_url, std::string language)
    : http_(http), base_url_(std::move(base_url)), language_(language.empty() ? "pt" : std::move(language))
{}

std::optional<WikidataMovieMatch> WikidataClient::search_movie(std::string_view nome_servidor,
                                                               const std::string& titulo,
                                                               std::optional<int> ano) const
{
    const std::vector<std::string> ids = search_ids(titulo);
    // Without ids there is nothing to load, and the second request is saved.
    if (ids.empty()) {
        return std::nullopt;
    }
    const Json entities = read_entities(ids);

    std::vector<Candidate> candidates;
    // Walks the ids rather than the entities to keep the order of the search results. An id that
    // has no entity in the answer fails both film tests and is skipped.
    for (const std::string& id : ids) {
        const Json& entity = field(entities, id);
        const bool direct = is_instance_of_film(entity);
        if (direct || is_described_as(entity, FILM_DESCRIPTION_MARKERS)) {
            const double score = score_title_year(titulo, ano, candidate_titles(entity), first_year(entity));
            // The bonus favours entities classed as films over those merely described as such. A
            // score of 0.71 becomes 0.75 and clears the threshold of 0.74, while a described
            // entity stays at 0.71. The cap keeps the confidence within 1.
            candidates.push_back({direct ? std::min(1.0, score + DIRECT_FILM_BONUS) : score, &entity});
        }
    }

    const auto best = choose_candidate(std::move(candidates), MOVIE_CONFIDENCE_THRESHOLD, ano.has_value());
    if (!best) {
        return std::nullopt;
    }
    return WikidataMovieMatch{{describe(*best->record, nome_servidor, titulo, ano), best->score},
                              portuguese_sitelink(*best->record, "title")};
}

// An answer whose "search" is not an array is an error, whereas an empty array is a normal result
// without ids. Results whose id does not begin with Q are left out.
std::vector<std::string> WikidataClient::search_ids(const std::string& titulo) const
{
    const Json answer = call_action_api(http_, base_url_,
                                        {
                                            {"action", "wbsearchentities"},
                                            {"search", titulo},
                                            {"language", language_},
                                            {"uselang", language_},
                                            {"type", "item"},
                                            {"limit", "10"},
                                        });
    const Json& results = field(answer, "search");
    if (!results.is_array()) {
        throw MetadataResponseError("O Wikidata retornou uma busca inválida.");
    }
    std::vector<std::string> ids;
    for (const Json& result : results) {
        if (std::string id = text_or(field(result, "id")); id.starts_with('Q')) {
            ids.push_back(std::move(id));
        }
    }
    return ids;
}

// One request covers all the ids, and the ten that the search allows fit in it. `props` has to
// name each part that the entity readers use: without "claims", for instance, no year, film class
// or stated title would be found. The "/urls" suffix adds the address to each sitelink, and
// `sitefilter` limits the sitelinks to the one that `portuguese_sitelink` reads.
Json WikidataClient::read_entities(const std::vector<std::string>& ids) const
{
    Json answer = call_action_api(http_, base_url_,
                                  {
                                      {"action", "wbgetentities"},
                                      {"ids", text::join(ids, "|")},
                                      {"props", "labels|descriptions|aliases|claims|sitelinks/urls"},
                                      {"languages", language_ + "|en"},
                                      {"languagefallback", "1"},
                                      {"sitefilter", "ptwiki"},
                                  });
    if (!field(answer, "entities").is_object()) {
        throw MetadataResponseError("O Wikidata retornou entidades inválidas.");
    }
    // The explicit move is needed because a part of a local variable is not moved on return by
    // itself; without it the whole entity tree would be copied.
    return std::move(answer["entities"]);
}

// The title stays the one that was asked for. The original title is given only if it differs by
// more than case: "Matrix" asked and "MATRIX" stated leaves it empty. The entity's own year goes
// before `ano`.
Metadata WikidataClient::describe(const Json& entity, std::string_view nome_servidor,
                                  const std::string& titulo, std::optional<int> ano) const
{
    const auto original = original_title(entity);
    const bool original_differs = original && text::casefold(*original) != text::casefold(titulo);
    const auto year = first_year(entity);
    const auto id = trimmed_text(field(entity, "id"));
    return {
        .tipo = ContentType::Movie,
        .nome_servidor = std::string(nome_servidor),
        .titulo = titulo,
        .titulo_original = original_differs ? original : std::nullopt,
        .ano = year ? year : ano,
        .wikidata_id = id,
        .wikipedia_url = portuguese_sitelink(entity, "url"),
        .fonte = "Wikidata",
        .fonte_url = id ? std::optional(base_url_ + "/wiki/" + *id) : std::nullopt,
        .licenca = WIKIDATA_LICENSE,
    };
}

} // namespace vesko::metadata
