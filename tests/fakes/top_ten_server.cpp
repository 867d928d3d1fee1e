/*
 * Answers HTTP requests for a weekly ranking and for film data out of what a test has put in.
 * `publish`, `add_film` and `override_reply` fill the state, and `answer`, the handler given to
 * `http_`, turns it into replies by path. They share one mutex, so a test may change the state
 * while requests arrive.
 */
#include "fakes/top_ten_server.h"

#include "vesko_play/support/json.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace vesko::test {
namespace {

Json term(const std::string& value)
{
    return {{"value", value}};
}

// The value sits three levels down in a single statement. `key` names its field: "id" for an item,
// "time" for a date.
Json statements(const char* key, const std::string& value)
{
    Json statement;
    statement["mainsnak"]["datavalue"]["value"][key] = value;
    return Json::array({statement});
}

} // namespace

Json film_entity(const KnownFilm& film)
{
    return {
        {"id", film.id},
        {"labels", {{"en", term(film.english_title)}, {"pt", term(film.portuguese_title)}}},
        {"aliases", {{"en", Json::array({term(film.english_alias)})}}},
        {"claims",
         {{"P31", statements("id", "Q11424")},
          {"P577", statements("time", fmt::format("+{}-10-08T00:00:00Z", film.year))}}},
    };
}

void TopTenServer::publish(const std::vector<std::string>& titles)
{
    const std::lock_guard lock(mutex_);
    weekly_file_ = "week\tcategory\tshow_title\tweekly_views\n";
    // Views count down from the number of titles, so the order given is the ranking: three titles
    // get 3, 2 and 1.
    std::size_t views = titles.size();
    for (const std::string& title : titles) {
        weekly_file_ += fmt::format("2025-03-09\tFilms (English)\t{}\t{}\n", title, views--);
    }
}

void TopTenServer::add_film(KnownFilm film)
{
    const std::lock_guard lock(mutex_);
    films_.push_back(std::move(film));
}

void TopTenServer::override_reply(const std::string& path_or_title, Reply reply)
{
    const std::lock_guard lock(mutex_);
    overrides_[path_or_title] = std::move(reply);
}

Reply TopTenServer::answer(const Request& request) const
{
    // Held until the reply is built, so `query_answer` and `action_answer` read the films without
    // locking. They must not lock: the mutex isn't recursive.
    const std::lock_guard lock(mutex_);
    // An override for the path wins over one for the searched title, and both win over the data.
    for (const std::string& key : {request.path, request.parameter("search")}) {
        if (const auto found = overrides_.find(key); found != overrides_.end()) {
            return found->second;
        }
    }
    if (request.path == QUERY_SERVICE) {
        return Reply::json(dump_json(query_answer(request.parameter("query"))));
    }
    if (request.path == ACTION_API) {
        return Reply::json(dump_json(action_answer(request)));
    }
    return request.path == WEEKLY_FILE ? Reply::text(weekly_file_) : Reply::empty(404);
}

Json TopTenServer::query_answer(std::string_view query) const
{
    Json bindings = Json::array();
    for (const KnownFilm& film : films_) {
        // The quotes that `dump_json` adds mark where the title starts, so a film "Up" isn't found
        // in a query for "Step Up"@en. Rows follow the order in which films were added, not that
        // of the query.
        if (text::contains(query, dump_json(film.english_title) + "@en")) {
            bindings.push_back({
                {"searched", term(film.english_title)},
                {"item", term("http://www.wikidata.org/entity/" + film.id)},
                {"ptTitle", term(film.portuguese_title)},
                {"releaseDate", term(fmt::format("{}-10-08T00:00:00Z", film.year))},
                {"aliases", term(film.english_alias + '|' + film.portuguese_title)},
            });
        }
    }
    return {{"results", {{"bindings", bindings}}}};
}

Json TopTenServer::action_answer(const Request& request) const
{
    const std::string title = request.parameter("search");
    const std::string joined_ids = request.parameter("ids");
    const auto ids = text::split(joined_ids, '|');

    // Without a match the answer stays `{}`: "search" and "entities" appear with their first film.
    Json answer = Json::object();
    for (const KnownFilm& film : films_) {
        if (request.parameter("action") == "wbsearchentities"
            && (film.english_title == title || film.english_alias == title)) {
            answer["search"].push_back({{"id", film.id}});
        } else if (request.parameter("action") == "wbgetentities" && std::ranges::count(ids, film.id) > 0) {
            answer["entities"][film.id] = film_entity(film);
        }
    }
    return answer;
}

} // namespace vesko::test
