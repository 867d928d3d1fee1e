/*
 * Fills in other titles, years and Wikidata identifiers of ranked films in two passes over the
 * same records. The first sends one SPARQL query for the titles together and settles a record when
 * a single film carries its title; namesakes only leave their identifiers on it. The second
 * searches for the records whose `aliases` are still unset, reads the entities found in batches
 * and lets confident_films choose. The first pass has to run earlier for its candidates to count
 * in the second. A failed request comes back as an empty optional, before any record is touched.
 */
#include "vesko_play/services/rankings/wikidata_lookup.h"

#include "vesko_play/services/metadata/answer_fields.h"
#include "vesko_play/services/rankings/localized_titles.h"
#include "vesko_play/support/json.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vesko {
namespace {

using metadata::elements;
using Identifiers = std::vector<std::string>;

// With 120 identifiers, read_entities sends batches of 50, 50 and 20.
constexpr std::size_t ENTITIES_PER_REQUEST = 50;

// A format template: doubled braces come out as single ones, and the lone pair takes the quoted
// titles. Grouping by title and film gives one row for each such pair, so several release dates
// shrink to one sample. The separator of the aliases must stay the one that resolve_from_binding
// splits on.
constexpr std::string_view FILMS_BY_LABEL = R"(
SELECT ?searched ?item
       (SAMPLE(?ptTitleValue) AS ?ptTitle)
       (SAMPLE(?releaseDateValue) AS ?releaseDate)
       (GROUP_CONCAT(DISTINCT ?aliasValue; separator="|") AS ?aliases)
WHERE {{
  VALUES ?searched {{ {} }}
  ?item rdfs:label ?searched.
  ?item wdt:P31/wdt:P279* wd:Q11424.
  OPTIONAL {{
    ?item rdfs:label ?ptTitleValue.
    FILTER(LANG(?ptTitleValue) = "pt")
  }}
  OPTIONAL {{
    ?item wdt:P577 ?releaseDateValue.
  }}
  OPTIONAL {{
    ?item skos:altLabel ?aliasValue.
    FILTER(LANG(?aliasValue) IN ("pt", "en"))
  }}
}}
GROUP BY ?searched ?item
)";

/// Nothing for a failed exchange, an error status or a body that is not JSON.
std::optional<Json> get_json(const HttpClient& http, HttpRequest request, std::string_view address,
                             const url::Query& query)
{
    request.url = url::with_query(address, query);
    try {
        const HttpResponse response = http.send(request);
        return response.ok() ? parse_json(response.body) : std::nullopt;
    } catch (const HttpError&) {
        // Other exceptions pass through to the caller.
        return std::nullopt;
    }
}

// An OPTIONAL part of the query that matched nothing leaves its variable out of the row, which
// reads as an empty string here.
std::string binding_value(const Json& binding, std::string_view variable)
{
    return metadata::trimmed_text(field(field(binding, variable), "value")).value_or("");
}

// An IRI that ends in "/entity/Q42" gives "Q42".
std::string entity_id(std::string_view iri)
{
    return std::string(text::split(iri, '/').back());
}

void resolve_from_binding(WeeklyTopTenRecord& record, const Json& binding)
{
    // The word boundaries keep it from matching inside a longer number: "2019-05-30T00:00:00Z"
    // gives 2019, "12019" nothing.
    static const Pattern YEAR(R"(\b(?:18|19|20)\d{2}\b)");

    // The record's own title goes in first, so a film without other names still sets `aliases`,
    // and the second pass skips the record.
    std::vector<std::string> aliases{record.title, binding_value(binding, "ptTitle")};
    const std::string joined = binding_value(binding, "aliases");
    for (const std::string_view alias : text::split(joined, '|')) {
        aliases.emplace_back(alias);
    }
    record.aliases = distinct_texts(std::move(aliases));

    const std::string date = binding_value(binding, "releaseDate");
    if (const auto year = YEAR.search(date)) {
        record.year = static_cast<int>(parse_integer((*year)[0]).value_or(0));
    }
    record.wikidata_id = entity_id(binding_value(binding, "item"));
}

void apply_bindings(WeeklyTopTenRecord& record, std::span<const Json> bindings)
{
    // The rows answer for every title of the query, so each record picks its own by the searched
    // title, ignoring case.
    const std::string title = text::casefold(record.title);
    std::map<std::string, const Json*> films; // the first binding of each, by IRI
    for (const Json& binding : bindings) {
        std::string iri = binding_value(binding, "item");
        if (!iri.empty() && !title.empty() && text::casefold(binding_value(binding, "searched")) == title) {
            films.try_emplace(std::move(iri), &binding);
        }
    }
    // One film settles the record. With two or more, `aliases` stays unset and the identifiers are
    // kept for the second pass; with none, the record is unchanged.
    if (films.size() == 1) {
        resolve_from_binding(record, *films.begin()->second);
        return;
    }
    for (const auto& [iri, binding] : films) {
        record.candidate_entity_ids.push_back(entity_id(iri));
    }
}

using ActionApi = std::function<std::optional<Json>(url::Query)>;

/// The identifiers already known, then those that a search finds. Nothing after a failure.
std::optional<Identifiers> search_entity_ids(const ActionApi& call, const WeeklyTopTenRecord& record)
{
    const auto answer = call({{"action", "wbsearchentities"},
                              {"search", record.title},
                              {"language", "en"},
                              {"uselang", "pt"},
                              {"type", "item"},
                              {"limit", "5"}});
    // An explicit null counts as a failure, whereas an answer without the member adds nothing to
    // the candidates already known.
    if (!answer || (answer->contains("search") && field(*answer, "search").is_null())) {
        return std::nullopt;
    }
    Identifiers ids = record.candidate_entity_ids;
    for (const Json& result : elements(field(*answer, "search"))) {
        ids.push_back(text_or(field(result, "id")));
    }
    // Only item identifiers pass; this also drops an empty one.
    std::erase_if(ids, [](const std::string& id) { return !id.starts_with('Q'); });
    return distinct_texts(std::move(ids));
}

/// An object with each entity under its identifier. Nothing after a failure.
std::optional<Json> read_entities(const ActionApi& call, std::span<const std::string> ids)
{
    // Without identifiers no request is made and the empty object is returned, which callers must
    // not take for a failure.
    Json entities = Json::object();
    while (!ids.empty()) {
        const auto batch = ids.first(std::min(ids.size(), ENTITIES_PER_REQUEST));
        ids = ids.subspan(batch.size());
        const auto answer = call({{"action", "wbgetentities"},
                                  {"ids", text::join(batch, "|")},
                                  {"props", "labels|descriptions|aliases|claims|sitelinks/urls"},
                                  {"languages", "pt|en"},
                                  {"languagefallback", "1"},
                                  {"sitefilter", "ptwiki"}});
        // One failed batch voids the whole reading. Otherwise a record could be judged on part of
        // its candidates, and one film of two would pass for the only one.
        if (!answer) {
            return std::nullopt;
        }
        if (const Json& found = field(*answer, "entities"); found.is_object()) {
            entities.update(found);
        }
    }
    return entities;
}

void apply_films(WeeklyTopTenRecord& record, std::vector<LocalizedCandidate> films)
{
    // Only a single film gives the record its names, year and identifier. This must come before
    // the list is moved into the record, which happens for any number of films, none included.
    if (films.size() == 1) {
        std::vector<std::string> aliases = films.front().aliases;
        aliases.insert(aliases.begin(), record.title);
        record.aliases = distinct_texts(std::move(aliases));
        record.year = films.front().year;
        record.wikidata_id = films.front().wikidata_id;
    }
    record.localized_candidates = std::move(films);
}

} // namespace

void enrich_with_wikidata(WeeklyTopTen& records, const HttpClient& http, HttpRequest base,
                          std::string_view sparql_url)
{
    std::vector<std::string> literals;
    for (const WeeklyTopTenRecord& record : records) {
        if (!record.title.empty()) {
            literals.push_back(dump_json(record.title) + "@en"); // a JSON string is a SPARQL literal too
        }
    }
    if (literals.empty()) {
        return;
    }
    // `base` is a copy, so the added header stays out of the caller's request.
    base.headers.emplace_back("Accept", "application/sparql-results+json");
    const url::Query query{{"query", fmt::format(FILMS_BY_LABEL, text::join(literals, " "))},
                           {"format", "json"}};
    if (const auto answer = get_json(http, std::move(base), sparql_url, query)) {
        for (WeeklyTopTenRecord& record : records) {
            apply_bindings(record, elements(field(field(*answer, "results"), "bindings")));
        }
    }
}

void search_missing_wikidata_aliases(WeeklyTopTen& records, const HttpClient& http, const HttpRequest& base,
                                     std::string_view api_url)
{
    // Adds the parameters common to the action API's requests. With `maxlag` the server may turn a
    // request away while its replicas lag too far behind. The lambda holds references to the
    // arguments and must not outlive this call.
    const ActionApi call = [&](url::Query query) {
        query.insert(query.end(), {{"format", "json"}, {"formatversion", "2"}, {"maxlag", "5"}});
        return get_json(http, base, api_url, query);
    };

    // Points into `records`, which must not grow or shrink until the films are applied.
    std::vector<std::pair<WeeklyTopTenRecord*, Identifiers>> pending;
    Identifiers all_ids;
    for (WeeklyTopTenRecord& record : records) {
        if (record.aliases || record.title.empty()) {
            continue;
        }
        auto ids = search_entity_ids(call, record);
        if (!ids) {
            // Nothing has been written yet, so one failed search gives up the pass for every
            // record.
            return;
        }
        all_ids.insert(all_ids.end(), ids->begin(), ids->end());
        pending.emplace_back(&record, std::move(*ids));
    }

    // Identifiers shared by several records are read once, yet each record is judged on its own
    // list alone.
    if (const auto entities = read_entities(call, distinct_texts(std::move(all_ids)))) {
        for (const auto& [record, ids] : pending) {
            apply_films(*record, confident_films(record->title, ids, *entities));
        }
    }
}

} // namespace vesko
