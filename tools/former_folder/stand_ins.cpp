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
#include "fakes/former_lists.h"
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
    provider.serve(former_lists::films_by_place());
    provider.serve_playlist(former_lists::playlist());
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
