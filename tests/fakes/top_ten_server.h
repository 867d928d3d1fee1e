#pragma once

/// Stands in for the sources of the global ranking: the weekly file, Wikidata's query service and its search.

#include "fakes/http_server.h"

#include "vesko_play/support/value.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vesko::test {

struct KnownFilm {
    std::string id;
    std::string english_title;
    std::string portuguese_title;
    int year = 2020;
    std::string english_alias;
};

/// The film as Wikidata's Action API describes it.
Json film_entity(const KnownFilm& film);

class TopTenServer {
public:
    static constexpr const char* WEEKLY_FILE = "/tudum/top10/data/all-weeks-global.tsv";
    static constexpr const char* QUERY_SERVICE = "/sparql";
    static constexpr const char* ACTION_API = "/w/api.php";

    /// Serves a week in which these films were the most viewed, in this order.
    void publish(const std::vector<std::string>& titles);
    /// The query service finds it by its English title, the search by its alias too.
    void add_film(KnownFilm film);
    /// Answers with `reply` from now on, for a path or for the search of a title.
    void override_reply(const std::string& path_or_title, Reply reply);

    HttpServer& http() { return http_; }

private:
    Reply answer(const Request& request) const;
    Json query_answer(std::string_view query) const;
    Json action_answer(const Request& request) const;

    mutable std::mutex mutex_;
    std::string weekly_file_;
    std::vector<KnownFilm> films_;
    std::map<std::string, Reply> overrides_;
    HttpServer http_{[this](const Request& request) { return answer(request); }};
};

} // namespace vesko::test
