#pragma once

/// Stands in for TVmaze, Wikidata and the Portuguese Wikipedia.

#include "fakes/http_server.h"
#include "fakes/top_ten_server.h"

#include "vesko_play/services/metadata/config.h"
#include "vesko_play/support/value.h"

#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vesko::test {

/// A search finds whatever holds the query in its name, in the order added.
class MetadataSources {
public:
    explicit MetadataSources(Scheme scheme = Scheme::Http)
        : http_([this](const Request& request) { return answer(request); }, scheme)
    {}

    /// Settings that point here, allow film lookups and keep their files in `folder`.
    metadata::MetadataConfig config(const std::filesystem::path& folder) const;

    /// A drama with a poster and the summary "Sobre <name> & cia."; `changes` replace keys of the show.
    void add_show(const std::string& name, int year, const Json& changes = Json::object());
    /// With an `introduction`, it has an article named after it. `changes` replace keys of the entity.
    void add_film(const KnownFilm& film, const std::string& introduction = {},
                  const Json& changes = Json::object());

    /// These answer the next requests, whatever they ask.
    void answer_next(const std::vector<Reply>& replies);

    /// What each request so far searched for or read.
    std::vector<std::string> subjects() const;
    HttpServer& http() { return http_; }

private:
    Reply answer(const Request& request);
    Json search_shows(std::string_view query) const;
    Json wikidata_answer(const Request& request) const;
    Json article(const std::string& title) const;

    std::mutex mutex_;
    std::deque<Reply> scripted_;
    std::vector<Json> shows_;
    std::vector<Json> entities_;
    std::map<std::string, std::string> introductions_;
    HttpServer http_;
};

} // namespace vesko::test
