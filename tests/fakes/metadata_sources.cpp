/*
 * Serves searches, entities and articles from shows and films that a test adds beforehand.
 * Requests enter through `answer`, which uses up scripted replies first and otherwise picks a
 * lookup by path. The stored data is shared between the adding calls and the server's handler, so
 * both sides take the same mutex. The lookups themselves don't lock; they count on `answer`
 * holding it.
 */
#include "fakes/metadata_sources.h"

#include "vesko_play/support/json.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace vesko::test {
namespace {

bool is_found_by(const Json& names, std::string_view query)
{
    // Both sides are casefolded, so case doesn't matter. `names` may be a plain name or an
    // entity's whole set of labels.
    return text::contains(text::casefold(text_form(names)), text::casefold(query));
}

std::string article_url(std::string_view title)
{
    return "https://wikipedia.invalid/wiki/" + url::encode(title);
}

} // namespace

metadata::MetadataConfig MetadataSources::config(const std::filesystem::path& folder) const
{
    // The three service addresses are paths on the one server, and `answer` tells them apart by
    // these prefixes.
    return {.user_agent = "Teste/1.0 (teste@example.invalid)",
            .database_path = folder / "metadata.sqlite3",
            .log_path = folder / "metadata.log",
            .tvmaze_url = http_.url("/tvmaze"),
            .wikidata_url = http_.url("/wikidata"),
            .wikipedia_url = http_.url("/wikipedia")};
}

void MetadataSources::add_show(const std::string& name, int year, const Json& changes)
{
    const std::lock_guard lock(mutex_);
    // Ids count from 1 in the order added, and the show's page and poster addresses are built from
    // them.
    const std::size_t id = shows_.size() + 1;
    Json show = {
        {"id", id},
        {"url", fmt::format("https://tvmaze.invalid/shows/{}", id)},
        {"name", name},
        {"premiered", fmt::format("{}-01-20", year)},
        {"status", "Ended"},
        {"genres", Json::array({"Drama"})},
        {"image", {{"original", fmt::format("https://tvmaze.invalid/posters/{}.jpg", id)}}},
        {"summary", fmt::format("<p>Sobre <b>{}</b> &amp; cia.</p>", name)},
    };
    // Applied last, so that a change wins over a default: a "premiered" in `changes` overrides the
    // date made from `year`.
    show.update(changes);
    shows_.push_back(std::move(show));
}

void MetadataSources::add_film(const KnownFilm& film, const std::string& introduction, const Json& changes)
{
    const std::lock_guard lock(mutex_);
    Json entity = film_entity(film);
    if (!introduction.empty()) {
        const std::string& title = film.portuguese_title;
        // The link and the stored introduction use the same title, which is how a client gets from
        // the entity to the article. Two films with the same Portuguese title share the
        // introduction added last.
        entity["sitelinks"]["ptwiki"] = {{"title", title}, {"url", article_url(title)}};
        introductions_[title] = introduction;
    }
    // Comes after the link is set, so `changes` can replace "sitelinks" too.
    entity.update(changes);
    entities_.push_back(std::move(entity));
}

void MetadataSources::answer_next(const std::vector<Reply>& replies)
{
    const std::lock_guard lock(mutex_);
    // Replaces replies still waiting from an earlier call instead of queueing behind them.
    scripted_.assign(replies.begin(), replies.end());
}

std::vector<std::string> MetadataSources::subjects() const
{
    std::vector<std::string> found;
    for (const Request& request : http_.requests()) {
        // The services name their subject differently, so the four parameters are joined into one
        // entry per request, in the order the server lists them.
        found.push_back(request.parameter("q") + request.parameter("search") + request.parameter("ids")
                        + request.parameter("titles"));
    }
    return found;
}

Reply MetadataSources::answer(const Request& request)
{
    // Held until the reply is built. The mutex isn't recursive, so a lookup that locked it again
    // would deadlock.
    const std::lock_guard lock(mutex_);
    if (!scripted_.empty()) {
        Reply reply = std::move(scripted_.front());
        scripted_.pop_front();
        return reply;
    }
    if (request.path == "/tvmaze/search/shows") {
        return Reply::json(dump_json(search_shows(request.parameter("q"))));
    }
    // Both MediaWiki calls must ask for JSON in format version 2, in which `pages` is an array as
    // `article` builds it. Otherwise the request ends in the 404 below.
    if (request.parameter("format") == "json" && request.parameter("formatversion") == "2") {
        if (request.path == "/wikidata/w/api.php") {
            return Reply::json(dump_json(wikidata_answer(request)));
        }
        if (request.path == "/wikipedia/w/api.php") {
            return Reply::json(dump_json(article(request.parameter("titles"))));
        }
    }
    return Reply::empty(404);
}

Json MetadataSources::search_shows(std::string_view query) const
{
    Json results = Json::array();
    for (const Json& show : shows_) {
        if (is_found_by(field(show, "name"), query)) {
            results.push_back({{"score", 0.5}, {"show", show}});
        }
    }
    return results;
}

Json MetadataSources::wikidata_answer(const Request& request) const
{
    const std::string asked = request.parameter("ids");
    // Several entities can be asked for at once, as in "Q1|Q2". Unknown ids are simply left out of
    // the result.
    const auto ids = text::split(asked, '|');
    Json results = Json::array();
    Json entities = Json::object();
    for (const Json& entity : entities_) {
        const std::string id = text_form(field(entity, "id"));
        if (is_found_by(field(entity, "labels"), request.parameter("search"))) {
            results.push_back({{"id", id}});
        }
        if (std::ranges::find(ids, id) != ids.end()) {
            entities[id] = entity;
        }
    }
    // Both collections are filled in one pass, and the action decides which is sent. An action
    // other than a search gets the entities.
    return request.parameter("action") == "wbsearchentities" ? Json{{"search", results}}
                                                             : Json{{"entities", entities}};
}

Json MetadataSources::article(const std::string& title) const
{
    const auto found = introductions_.find(title);
    Json answer;
    // An unknown title still yields one page, marked as missing, rather than an error status.
    answer["query"]["pages"].push_back(
        found == introductions_.end() ? Json{{"missing", true}}
                                      : Json{{"extract", found->second}, {"fullurl", article_url(title)}});
    return answer;
}

} // namespace vesko::test
