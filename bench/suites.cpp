#include "bench/suites.h"

#include "bench/floors.h"
#include "bench/scenarios.h"
#include "fakes/account_server.h"
#include "fakes/invented_text.h"
#include "fakes/media_library.h"
#include "fakes/reference_catalog.h"
#include "fakes/xtream_server.h"
#include "testing/isolation.h"
#include "testing/paths.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/metadata/config.h"
#include "vesko_play/services/metadata/repository.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/json.h"

#include <QCoreApplication>
#include <QProcess>

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace vesko::bench {
namespace {

using test::XtreamServer;

constexpr std::size_t CACHED_MATCHES = 20'000;

/// Empty user folders, which the scenarios run from now on share.
struct NewUser {
    NewUser() { test::isolate_process(home); }

    test::TempDir home;
};

/// Runs a scenario in a new process, and names its figures after `label`.
Figures run(const std::string& label, const QString& scenario, const std::string& url)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  {"--scenario", scenario, "--url", to_qstring(url)});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        throw std::runtime_error("The scenario " + label + " failed.");
    }
    Figures figures;
    for (const auto& [name, value] : Json::parse(process.readAll().toStdString()).get<Figures>()) {
        figures[fmt::format("{}.{}", label, name)] = value;
    }
    return figures;
}

Figures medians(int runs, const std::function<Figures()>& one_run)
{
    std::map<std::string, std::vector<double>> samples;
    for (; runs > 0; --runs) {
        for (const auto& [name, value] : one_run()) {
            samples[name].push_back(value);
        }
    }
    Figures figures;
    for (const auto& [name, values] : samples) {
        figures[name] = median(values);
    }
    return figures;
}

Figures catalogue_suite(int runs)
{
    const test::XtreamReplies replies = test::reference_catalog();
    XtreamServer provider;
    provider.serve(replies);
    return medians(runs, [&] {
        const NewUser user;
        Figures figures = run("first", "first-load", provider.url());
        const std::filesystem::directory_iterator snapshots(platform::user_folders().cache / "snapshots");
        figures["floor.snapshot"] = snapshot_floor(snapshots->path());
        figures["floor.parsing"] = parsing_floor(replies);
        figures.merge(run("snapshot", "browse", provider.url()));
        return figures;
    });
}

Figures growth_suite(int runs)
{
    XtreamServer provider;
    provider.serve(test::reference_catalog({.scale = 2}));
    return medians(runs, [&] {
        const NewUser user;
        Figures figures = run("double_first", "first-load", provider.url());
        figures.merge(run("double_snapshot", "reopen", provider.url()));
        return figures;
    });
}

/// So many films of a playlist that all bear the dummy guide id "0" and one placeholder picture, as panels
/// give them; with `last_first`, the last of them is listed first.
std::string dummy_playlist(const XtreamServer& provider, int count, bool last_first)
{
    std::string text = "#EXTM3U\n";
    const auto add = [&](int film) {
        text +=
            fmt::format("#EXTINF:-1 tvg-id=\"0\" tvg-logo=\"{}/img/none.png\" group-title=\"Filmes\",Filme "
                        "{:05}\n{}\n",
                        provider.url(), film, provider.stream_url("movie", fmt::format("{}.mp4", film)));
    };
    if (last_first) {
        add(count);
    }
    for (int film = 1; film <= (last_first ? count - 1 : count); ++film) {
        add(film);
    }
    return text;
}

/// The reference playlist; then a playlist of films of one dummy guide id and placeholder, refreshed after
/// one of them was put first.
Figures playlist_suite(int runs)
{
    XtreamServer provider;
    provider.serve_playlist(test::reference_playlist());

    constexpr int DUMMY_FILMS = 20'000;
    XtreamServer dummies;
    const std::string before = dummy_playlist(dummies, DUMMY_FILMS, false);
    const std::string after = dummy_playlist(dummies, DUMMY_FILMS, true);
    dummies.serve_others([&](const test::Request& request) {
        if (request.path != NEXT_LIST_PATH) {
            return test::Reply::empty(404);
        }
        dummies.serve_playlist(after);
        return test::Reply::empty(204);
    });
    return medians(runs, [&] {
        Figures figures;
        {
            const NewUser user;
            figures = run("playlist", "playlist", provider.playlist_url());
        }
        const NewUser user;
        dummies.serve_playlist(before);
        figures.merge(run("dummies", "changed-playlist", dummies.playlist_url()));
        return figures;
    });
}

/// So many films named in Cyrillic, none the beginning of another's name, each known only by its place;
/// with `last_first`, the last of them is listed first, and every other one place further down.
test::XtreamReplies cyrillic_films_by_place(int count, bool last_first)
{
    test::XtreamCatalog catalog;
    const auto add = [&](int film) {
        catalog.add_movie(film, fmt::format("Фильм {:05} ({})", film, 1950 + film % 70), "Кино",
                          {{"stream_id", nullptr}});
    };
    if (last_first) {
        add(count);
    }
    for (int film = 1; film <= (last_first ? count - 1 : count); ++film) {
        add(film);
    }
    return catalog.replies();
}

/// Half as many films again as the reference catalogue, each known only by "num", its place in the list, as
/// panels that send no stream id give them. Then a list of films whose names have no letter a to z, known by
/// place too, refreshed after one of them was put first.
Figures places_suite(int runs)
{
    constexpr double FILMS_BY_PLACE_SCALE = 1.5;
    test::XtreamReplies replies = test::reference_catalog({.scale = FILMS_BY_PLACE_SCALE});
    Json films = Json::parse(replies.at("get_vod_streams"));
    for (Json& film : films) {
        film["stream_id"] = nullptr;
    }
    replies["get_vod_streams"] = dump_json(films);
    XtreamServer provider;
    provider.serve(replies);

    constexpr int CYRILLIC_FILMS = 20'000;
    const test::XtreamReplies before = cyrillic_films_by_place(CYRILLIC_FILMS, false);
    const test::XtreamReplies after = cyrillic_films_by_place(CYRILLIC_FILMS, true);
    XtreamServer moving;
    moving.serve_others([&](const test::Request& request) {
        if (request.path != NEXT_LIST_PATH) {
            return test::Reply::empty(404);
        }
        moving.serve(after);
        return test::Reply::empty(204);
    });
    return medians(runs, [&] {
        Figures figures;
        {
            const NewUser user;
            figures = run("places", "second-list", provider.url());
        }
        const NewUser user;
        moving.serve(before);
        figures.merge(run("moved", "changed-list", moving.url()));
        return figures;
    });
}

/// Gives the first films a match in the user's metadata cache.
void cache_matches(const std::string& movie_list)
{
    const Clock clock;
    const auto path = metadata::MetadataConfig::from_env(platform::user_folders().data).database_path;
    metadata::MetadataRepository repository(path, clock);
    // While a connection that has read stays open, each save is spared a checkpoint.
    sqlite::Database database(path);
    database.execute_script("SELECT count(*) FROM sqlite_schema");
    test::InventedText invented(2);
    std::set<std::string> works;
    for (const Json& film : Json::parse(movie_list)) {
        const auto name = film.at("name").get<std::string>();
        if (works.size() < CACHED_MATCHES && works.insert(name.substr(0, name.find('('))).second) {
            repository.save({{.nome_servidor = name,
                              .titulo = name,
                              .sinopse = invented.synopsis(400),
                              .generos = {"Drama", "Thriller"},
                              .fonte = "Wikipedia",
                              .licenca = "CC BY-SA 4.0"},
                             1.0});
        }
    }
}

Figures metadata_suite(int runs)
{
    const test::XtreamReplies replies = test::reference_catalog();
    XtreamServer provider;
    provider.serve(replies);
    const NewUser user;
    cache_matches(replies.at("get_vod_streams"));
    run("first", "first-load", provider.url());
    return medians(runs, [&] { return run("metadata", "reopen", provider.url()); });
}

/// One run only: it has to sit through a whole period of the sync.
Figures sync_suite(int /*runs*/)
{
    test::AccountServer accounts;
    XtreamServer provider;
    provider.serve(test::reference_catalog());
    const test::ServerAccount account{.playlist = {{"type", "xtream"},
                                                   {"server", provider.url()},
                                                   {"username", XtreamServer::USERNAME},
                                                   {"password", XtreamServer::PASSWORD}}};
    accounts.put_account(account);
    provider.serve_others([&, profile = accounts.add_profile(account.id, 0, "Ana")](const test::Request&) {
        const auto requests = accounts.http().requests();
        return test::Reply::json(
            dump_json({{"records", accounts.records(profile).size()},
                       {"requests", requests.size()},
                       {"posts", std::ranges::count(requests, "POST", &test::Request::method)}}));
    });

    const NewUser user;
    const test::ScopedVariable account_server("VESKO_ACCOUNT_API_URL", accounts.api_url());
    const test::ScopedVariable no_prefetch("METADATA_ENABLED", "false");
    return run("sync", "sync", provider.url());
}

/// The real interface on a display, opened from the snapshot that a first load left.
Figures window_suite(int runs)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        throw std::runtime_error(
            "The window suite needs a display: tools/with-display tools/bench --only window");
    }
    XtreamServer provider;
    provider.serve(test::reference_catalog());
    // Every cover is the same picture, so that each card has one to decode.
    const std::string cover = files::read(test::source_dir() / "resources/avatars/mascots/nova.png");
    provider.serve_others([&](const test::Request&) { return test::Reply::content(cover, "image/png"); });
    test::serve_media(provider); // a film is played
    return medians(runs, [&] {
        const NewUser user;
        run("first", "first-load", provider.url());
        return run("window", "window", provider.url());
    });
}

} // namespace

const std::map<std::string, Suite>& suites()
{
    static const std::map<std::string, Suite> SUITES{
        {"catalogue", {catalogue_suite}}, {"growth", {growth_suite}}, {"metadata", {metadata_suite}},
        {"playlist", {playlist_suite}},   {"sync", {sync_suite}},     {"window", {window_suite, false}},
        {"places", {places_suite}}};
    return SUITES;
}

} // namespace vesko::bench
