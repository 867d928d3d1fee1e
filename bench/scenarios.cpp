#include "bench/scenarios.h"

#include "bench/browsing_figures.h"
#include "bench/window_figures.h"
#include "fakes/account_server.h"
#include "fakes/xtream_server.h"
#include "testing/paths.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/support/http_client.h"
#include "vesko_play/support/json.h"

#include <QDir>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QUrl>

#include <deque>
#include <stdexcept>

namespace vesko::bench {
namespace {

using namespace std::chrono_literals;
using test::XtreamServer;

constexpr const char* PROFILE = "profile-1";
constexpr int LIBRARY_ENTRIES = 2000;

/// The memory that the catalogue on show holds, read once that work is over. Each rebuild makes the new index
/// beside the one in use, some 100 MiB for a second or so, and follows the one before for half a minute after
/// an opening or a refresh: a reading taken meanwhile counted it or not, by chance.
double settled_memory()
{
    MeasuredProgram::await_quiet();
    return resident_memory();
}

/// The time to the published home screen, then to the results of a search made at that very moment, and the
/// memory that the open catalogue holds.
Figures measure_opening(MeasuredProgram& program, const std::function<void()>& request)
{
    Figures figures;
    const double cpu_before = cpu_time();
    figures["open"] = program.time_login(request);
    figures["open_cpu"] = cpu_time() - cpu_before;
    figures["index"] = time_search(program, "aventura");
    figures["memory"] = settled_memory();
    return figures;
}

void wait_for_snapshot(MeasuredProgram& program)
{
    const QString snapshots = path_text(platform::user_folders().cache / "snapshots");
    program.wait_until([&] { return !QDir(snapshots).entryList({"*.bin"}).isEmpty(); });
}

Figures first_load(MeasuredProgram& program, const std::string& provider_url)
{
    Figures figures = measure_opening(program, [&] {
        program.login().validar_xtream_perfil(PROFILE, "Ana", to_qstring(provider_url),
                                              XtreamServer::USERNAME, XtreamServer::PASSWORD);
    });
    wait_for_snapshot(program);
    return figures;
}

Figures reopen(MeasuredProgram& program, const std::string& /*provider_url*/)
{
    return measure_opening(program, [&] { program.login().conectar_perfil(PROFILE); });
}

Figures browse(MeasuredProgram& program, const std::string& provider_url)
{
    Figures figures = reopen(program, provider_url);
    figures.merge(measure_search(program));
    figures.merge(measure_grids(program));
    figures.merge(measure_card_actions(program));

    // The peak of memory: a second catalogue is loaded while the first is on show.
    program.time_login([&] { program.login().atualizar_lista_ativa(); });
    MeasuredProgram::idle(2 * FOLLOW_UPS); // until its snapshot is written
    figures["memory_refreshed"] = settled_memory();
    return figures;
}

/// A list downloaded again in the same run, then the first save of titles that it shows.
Figures second_list(MeasuredProgram& program, const std::string& provider_url)
{
    first_load(program, provider_url);
    program.time_login([&] { program.login().atualizar_lista_ativa(); });
    MeasuredProgram::await_quiet();
    return measure_first_saves(program);
}

/// A list downloaded again after the provider changed it: the refresh, to its publication.
Figures changed_list(MeasuredProgram& program, const std::string& provider_url)
{
    first_load(program, provider_url);
    MeasuredProgram::await_quiet();
    static_cast<void>(HttpClient().send({.url = provider_url + std::string(NEXT_LIST_PATH)}));
    Figures figures;
    const double cpu_before = cpu_time();
    figures["refresh"] = program.time_login([&] { program.login().atualizar_lista_ativa(); });
    figures["refresh_cpu"] = cpu_time() - cpu_before;
    return figures;
}

Figures playlist(MeasuredProgram& program, const std::string& playlist_url)
{
    return measure_opening(
        program, [&] { program.login().validar_m3u_perfil(PROFILE, "Ana", to_qstring(playlist_url)); });
}

/// A playlist downloaded again after the provider changed it: the refresh, to its publication.
Figures changed_playlist(MeasuredProgram& program, const std::string& playlist_url)
{
    playlist(program, playlist_url);
    MeasuredProgram::await_quiet();
    const QUrl origin = QUrl(to_qstring(playlist_url)).adjusted(QUrl::RemovePath | QUrl::RemoveQuery);
    static_cast<void>(
        HttpClient().send({.url = origin.toString().toStdString() + std::string(NEXT_LIST_PATH)}));
    Figures figures;
    const double cpu_before = cpu_time();
    figures["refresh"] = program.time_login([&] { program.login().atualizar_lista_ativa(); });
    figures["refresh_cpu"] = cpu_time() - cpu_before;
    return figures;
}

/// Half favourites, half films watched halfway.
void fill_library(CatalogController& controller)
{
    QVariantList favorites;
    controller.set_playback_active(true);
    for (const QVariantMap& film : sample_films(controller, LIBRARY_ENTRIES / 2)) {
        favorites.append(film);
        controller.salvar_progresso(halfway_through(film));
    }
    controller.set_playback_active(false);
    controller.salvar_favoritos(favorites);
}

/// Counts the signals of an object.
std::deque<QSignalSpy> spy_on(const QObject& object)
{
    std::deque<QSignalSpy> spies;
    const QMetaObject& type = *object.metaObject();
    for (int index = type.methodOffset(); index < type.methodCount(); ++index) {
        if (type.method(index).methodType() == QMetaMethod::Signal) {
            spies.emplace_back(&object, type.method(index));
        }
    }
    return spies;
}

/// All that the process does in one period of the sync, once there is nothing left to send.
Figures idle_sync(MeasuredProgram& program, const std::string& provider_url)
{
    const test::ServerAccount account;
    program.time_login([&] {
        program.login().entrar_conta(to_qstring(account.email), to_qstring(account.password), false);
    });
    MeasuredProgram::idle(1s);
    program.time_login([&] { program.login().conectar_perfil(PROFILE); });
    fill_library(program.catalog());

    const HttpClient http;
    const auto count = [&](const char* name) {
        const auto counts = http.send({.url = provider_url + std::string(ACCOUNT_COUNTS_PATH)});
        return parse_json(counts.body).value().at(name).get<double>();
    };
    program.wait_until([&] { return count("records") == LIBRARY_ENTRIES; });
    wait_for_snapshot(program);
    MeasuredProgram::await_quiet(); // details are prefetched, and each answer may have the index rebuilt

    const auto spies = spy_on(program.catalog());
    const double requests = count("requests");
    const double posts = count("posts");
    const double cpu = cpu_time();
    MeasuredProgram::idle(20s);
    Figures figures{{"cpu", cpu_time() - cpu}, {"signals", 0}};
    figures["posts"] = count("posts") - posts;
    for (const QSignalSpy& spy : spies) {
        figures["signals"] += static_cast<double>(spy.size());
    }
    if (count("requests") == requests) {
        throw std::runtime_error("No sync ran while it was measured.");
    }
    return figures;
}

Figures window(MeasuredProgram& program, const std::string& /*provider_url*/)
{
    return measure_window(program);
}

} // namespace

Figures run_scenario(const std::string& name, MeasuredProgram& program, const std::string& provider_url)
{
    const std::map<std::string, Figures (*)(MeasuredProgram&, const std::string&)> scenarios{
        {"first-load", first_load},
        {"reopen", reopen},
        {"browse", browse},
        {"playlist", playlist},
        {"sync", idle_sync},
        {"window", window},
        {"second-list", second_list},
        {"changed-list", changed_list},
        {"changed-playlist", changed_playlist}};

    Figures figures = scenarios.at(name)(program, provider_url);
    figures["stall"] = program.longest_turn();
    figures["peak"] = peak_memory();
    return figures;
}

bool shows_window(const std::string& name)
{
    return name == "window";
}

std::filesystem::path interface_of(const std::string& name)
{
    return shows_window(name) ? test::source_dir() / "src/vesko_play" : test::source_dir() / "bench";
}

} // namespace vesko::bench
