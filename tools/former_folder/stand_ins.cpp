/// Serves the lists and the account that a lived-in data folder is made against: an Xtream list whose films
/// are known only by their place, with namesakes, a playlist, and an account whose profile opens the Xtream
/// list. Prints the addresses as one JSON line, then reads commands, one a line, from the standard input:
///   refuse   the account server answers every POST with 503, as when it is away
///   accept   it answers them again
///   state    prints the account's records, every change pushed so far and how many times each list was
///            downloaded, as one JSON line
///   quit     stops serving
/// With `--read-snapshot DATA_FOLDER FILE` it prints instead the text of a snapshot that a program of that
/// data folder saved, unprotected by the folder's own key.

#include "fakes/account_server.h"
#include "fakes/xtream_server.h"

#include "vesko_play/platform/credential_vault.h"
#include "vesko_play/platform/data_protection.h"
#include "vesko_play/services/library/protected_payload.h"
#include "vesko_play/support/files.h"

#include <fmt/format.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesko::test {
namespace {

/// Films known only by their place: two namesakes that their covers tell apart, and two that nothing does;
/// beside them a series and a channel. The upgrade test opens the same lists.
XtreamCatalog films_by_place()
{
    const std::vector<std::pair<const char*, const char*>> films{
        {"Alfa", "a"},       {"Farol do Sul", "b"}, {"Farol do Sul", "c"},
        {"Gama (2010)", ""}, {"Gama (2010)", ""},   {"Матрица (1999)", "d"}};
    XtreamCatalog catalog;
    int place = 0;
    for (const auto& [name, cover] : films) {
        ++place;
        const bool bare = *cover == '\0';
        catalog.add_movie(
            place, name, "Drama",
            {{"stream_id", nullptr},
             {"stream_icon", bare ? "" : fmt::format("http://img.example.invalid/{}.jpg", cover)},
             {"added", bare ? "" : std::to_string(1'700'000'000 + place)}});
    }
    catalog.add_series(201, "Maré Alta", "Drama", XtreamCatalog::seasons({3}));
    catalog.add_channel(301, "Rede Litoral", "Abertos");
    return catalog;
}

/// A film under its own tvg-id, a channel in two groups, two versions under one tvg-id, and a series.
constexpr const char* PLAYLIST =
    "#EXTM3U\n"
    "#EXTINF:-1 tvg-id=\"cidade.baixa\" group-title=\"Filmes\",Cidade Baixa (2005)\n"
    "http://cdn.example.invalid/movie/u/p/7001.mp4\n"
    "#EXTINF:-1 group-title=\"Abertos\",Canal Aurora\n"
    "http://cdn.example.invalid/live/u/p/7002.ts\n"
    "#EXTINF:-1 group-title=\"Todos\",Canal Aurora\n"
    "http://cdn.example.invalid/live/u/p/7002.ts\n"
    "#EXTINF:-1 tvg-id=\"globo\" group-title=\"Abertos\",Globo HD ⭐\n"
    "http://cdn.example.invalid/live/u/p/7003.ts\n"
    "#EXTINF:-1 tvg-id=\"globo\" group-title=\"Abertos\",Globo SD ⭐\n"
    "http://cdn.example.invalid/live/u/p/7004.ts\n"
    "#EXTINF:-1 group-title=\"Séries\" series-id=\"mar\",Mar Aberto S01E01\n"
    "http://cdn.example.invalid/series/u/p/7005.mp4\n"
    "#EXTINF:-1 group-title=\"Séries\" series-id=\"mar\",Mar Aberto S01E02\n"
    "http://cdn.example.invalid/series/u/p/7006.mp4\n";

int read_snapshot(const std::filesystem::path& data_folder, const std::filesystem::path& file)
{
    const auto vault = platform::open_credential_vault(data_folder);
    const auto protection = platform::open_data_protection(*vault);
    decode_payload_text(*protection, files::read(file), [](std::string_view piece) { std::cout << piece; });
    std::cout << std::flush;
    return 0;
}

int run()
{
    XtreamServer provider;
    provider.serve(films_by_place());
    provider.serve_playlist(PLAYLIST);
    AccountServer accounts;
    const ServerAccount account{.playlist = {{"type", "xtream"},
                                             {"server", provider.url()},
                                             {"username", XtreamServer::USERNAME},
                                             {"password", XtreamServer::PASSWORD}}};
    accounts.put_account(account);
    std::cout << Json{{"account_api_url", accounts.api_url()}, {"email", account.email},
                      {"password", account.password},          {"server", provider.url()},
                      {"username", XtreamServer::USERNAME},    {"xtream_password", XtreamServer::PASSWORD},
                      {"playlist", provider.playlist_url()}}
                     .dump()
              << std::endl;
    for (std::string command; std::getline(std::cin, command) && command != "quit";) {
        if (command == "refuse") {
            accounts.intercept([](const Request& request, const auto& serve) {
                return request.method == "POST" ? Reply::empty(503) : serve();
            });
        } else if (command == "accept") {
            accounts.intercept({});
        } else if (command == "state") {
            Json profiles = Json::array();
            for (const ServerProfile& profile : accounts.profiles(account.id)) {
                profiles.push_back({{"id", profile.id},
                                    {"slot", profile.slot},
                                    {"name", profile.name},
                                    {"records", accounts.records(profile.id)}});
            }
            const Json downloads{{"films", provider.count("get_vod_streams")}};
            std::cout << Json{{"profiles", profiles},
                              {"pushed", accounts.pushed_changes()},
                              {"downloads", downloads}}
                             .dump()
                      << std::endl;
        } else {
            std::cerr << "unknown command: " << command << std::endl;
        }
    }
    return 0;
}

} // namespace
} // namespace vesko::test

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 3 && arguments[0] == "--read-snapshot") {
        return vesko::test::read_snapshot(arguments[1], arguments[2]);
    }
    if (!arguments.empty()) {
        std::cerr << "usage: vesko-upgrade-stand-ins [--read-snapshot DATA_FOLDER FILE]\n";
        return 2;
    }
    return vesko::test::run();
}
