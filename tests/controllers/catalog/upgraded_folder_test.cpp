#include "controllers/rig/account_rig.h"
#include "fakes/former_lists.h"
#include "testing/paths.h"

#include "vesko_play/controllers/catalog/prepared_catalog.h"
#include "vesko_play/services/library/playback_snapshot_cache.h"
#include "vesko_play/services/library/protected_payload.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/sqlite.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vesko::test {
namespace {

using testing::IsEmpty;

/// The tables that the program kept in its folders before it recorded, beside the stores, what each entry was
/// saved for: the stores, the sync's, the featured rotation and the caches.
const std::set<std::string, std::less<>> FORMER_TABLES{
    "favorites",        "watch_progress", "featured_rotation", "details",        "bindings",
    "pending",          "snapshots",      "imports",           "remote_state",   "deleted_profiles",
    "snapshot_origins", "sent",           "removals",          "metadata_cache", "metadata_repository_state",
    "avatar_state",     "avatar_pending", "file_token"};

/// Leaves the databases of `folder` as a version that knew only those tables had left them. What it knew
/// nothing of it neither reads nor writes, so dropping that is how such a version sees the folder.
void keep_former_tables(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> databases;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".sqlite3") {
            databases.push_back(entry.path());
        }
    }
    for (const std::filesystem::path& path : databases) {
        std::vector<std::string> later;
        bool former = false;
        {
            sqlite::Database database(path);
            for (auto row = database.query("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT "
                                           "LIKE 'sqlite\\_%' ESCAPE '\\'");
                 row.next();) {
                if (FORMER_TABLES.contains(row.text(0))) {
                    former = true;
                } else {
                    later.push_back(row.text(0));
                }
            }
            for (const std::string& table : former ? later : std::vector<std::string>()) {
                database.execute(fmt::format("DROP TABLE \"{}\"", table));
            }
        }
        if (!former) {
            for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
                std::filesystem::remove(path.string() + suffix);
            }
        }
    }
}

/// The columns of a table, in order.
std::vector<std::string> columns(const std::filesystem::path& file, const char* table)
{
    sqlite::Database database(file);
    std::vector<std::string> found;
    for (auto row = database.query(fmt::format("SELECT name FROM pragma_table_info('{}')", table));
         row.next();) {
        found.push_back(row.text(0));
    }
    return found;
}

using former_lists::films_by_place;
using former_lists::playlist;

/// The stores that the former version wrote, over the lists above, and what its window then showed; remade by
/// tools/remake-former-folder with the former version itself.
std::filesystem::path former_folder()
{
    return source_dir() / "tests/controllers/catalog/former_folder";
}

/// On each title, told by its name, the last part of its address and its identifier: the percent watched and
/// whether it is a favourite.
using TitleView = std::map<std::string, std::pair<int, bool>>;

/// What the former version's window showed, by list ("account" and "playlist").
std::map<std::string, TitleView> former_view()
{
    std::map<std::string, TitleView> found;
    std::ifstream file(former_folder() / "shown.tsv");
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        std::vector<std::string> fields;
        for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
            end = line.find('\t', start);
            fields.push_back(line.substr(start, end == std::string::npos ? end : end - start));
        }
        EXPECT_EQ(fields.size(), 6U) << line;
        if (fields.size() == 6) {
            found[fields[0]][fields[1] + " | " + fields[2] + " | " + fields[3]] = {std::stoi(fields[4]),
                                                                                   fields[5] == "1"};
        }
    }
    return found;
}

/// What an entry shows on: the card's stream address, which tells every title of these lists apart, and a
/// number that tells the entry.
using Shown = std::map<std::string, int>;

class UpgradedFolder : public testing::Test {
protected:
    static constexpr const char* XTREAM = "1111111111111111111111111111111111111111111111111111111111111111";
    static constexpr const char* PLAYLIST =
        "2222222222222222222222222222222222222222222222222222222222222222";

    void open_films(const XtreamCatalog& catalog)
    {
        computer.fingerprint = XTREAM;
        computer.provider.serve(catalog);
        computer.controller->aplicar_catalogo_preparado(
            computer.controller->preparar_catalogo(computer.download(), computer.fingerprint));
        computer.settle();
    }

    void open_playlist(const std::string& text)
    {
        computer.fingerprint = PLAYLIST;
        computer.provider.serve_playlist(text);
        computer.controller->aplicar_catalogo_preparado(computer.controller->preparar_catalogo(
            computer.catalog_service.load_m3u(computer.provider.playlist_url()), computer.fingerprint));
        computer.settle();
    }

    /// Opens a list from a snapshot that the former version saved, as the first start after the upgrade does.
    void open_former_snapshot(const char* file, const char* fingerprint)
    {
        computer.fingerprint = fingerprint;
        if (fingerprint == std::string_view(XTREAM)) { // as a remembered password restores it
            computer.catalog_service.restore_xtream_session(computer.provider.url(), XtreamServer::USERNAME,
                                                            XtreamServer::PASSWORD);
        } else {
            computer.catalog_service.clear_session();
        }
        const PlaybackSnapshotCache cache(computer.folder / "cache", *computer.protection, computer.clock);
        const std::string text = files::read(former_folder() / file);
        ASSERT_NE(text.find(R"("version":3,)"), std::string::npos) << "the version that the former one wrote";
        std::filesystem::create_directories(cache.snapshot_path(fingerprint).parent_path());
        files::write_atomically(
            cache.snapshot_path(fingerprint),
            encode_payload_text(*computer.protection, [&](const TextSink& sink) { sink(text); }));
        std::optional<CatalogBundle> bundle = cache.load_fresh(fingerprint);
        ASSERT_TRUE(bundle.has_value()) << file;
        computer.controller->aplicar_catalogo_preparado(
            computer.controller->preparar_catalogo(std::move(*bundle), fingerprint));
        computer.settle();
    }

    /// Every card that an entry can show on, and its type.
    std::vector<QVariantMap> cards()
    {
        std::vector<QVariantMap> found;
        for (const char* kind : {"filmes", "series", "canais"}) {
            for (const QVariant& card : computer.list(kind)) {
                QVariantMap shown = card.toMap();
                shown["type"] = kind == std::string("canais") ? "Canal" : shown["type"];
                found.push_back(shown);
            }
        }
        for (const QVariant& series : computer.list("series")) {
            computer.controller->carregar_detalhes_da_serie(series.toMap()["providerId"].toString());
            EXPECT_TRUE(wait_until([&] { return !computer.flag("detalhesDaSerieCarregando"); }));
            for (const QVariant& episode : computer.map("serieDetalhada")["episodeItems"].toList()) {
                found.push_back(episode.toMap());
            }
        }
        return found;
    }

    static std::string where(const QVariantMap& card)
    {
        return card["type"].toString().toStdString() + " " + card["streamUrl"].toString().toStdString() + " "
               + card["providerId"].toString().toStdString();
    }

    /// Saves a progress on every film and episode, and a favourite of every film, series and channel.
    void save_on_every_title()
    {
        QVariantList favorites = computer.list("favoritos");
        for (QVariantMap card : cards()) {
            if (card.contains("progressKey")) {
                const std::string key = card["progressKey"].toString().toStdString();
                computer.watch(card, ++saves_);
                ASSERT_TRUE(wait_until([&] { return stored_progress().contains(saves_); })) << key;
            }
            const bool listed = std::ranges::any_of(favorites, [&](const QVariant& favorite) {
                return favorite.toMap()["id"] == card["id"] && favorite.toMap()["type"] == card["type"];
            });
            if (QStringList{"Filme", "Série", "Canal"}.contains(card["type"].toString()) && !listed) {
                card["badge"] = QString::number(++saves_);
                favorites.append(card);
            }
        }
        computer.controller->salvar_favoritos(favorites);
    }

    /// The number of each entry on show, by the card it shows on; the bare namesakes' entries aside.
    Shown shown()
    {
        Shown found;
        const std::vector<QVariantMap> all = cards();
        for (const QVariantMap& card : all) {
            if (const auto percent = static_cast<int>(std::lround(card["progress"].toDouble() * 100));
                percent > 0) {
                found[where(card) + " progress"] = percent;
            }
        }
        for (const QVariant& favorite : computer.list("favoritos")) {
            for (const QVariantMap& card : all) {
                if (card["id"] == favorite.toMap()["id"] && card["type"] == favorite.toMap()["type"]) {
                    found[where(card) + " favourite"] = favorite.toMap()["badge"].toInt();
                }
            }
        }
        return found;
    }

    std::set<int> stored_progress() const
    {
        std::set<int> found;
        for (const char* fingerprint : {XTREAM, PLAYLIST}) {
            for (const auto& [key, record] : computer.progress_store.load_source(fingerprint)) {
                found.insert(static_cast<int>(record.position_ms / 1000));
            }
        }
        return found;
    }

    std::set<int> stored() const
    {
        std::set<int> found = stored_progress();
        for (const char* fingerprint : {XTREAM, PLAYLIST}) {
            for (const Favorite& favorite : computer.favorite_store.load_source(fingerprint)) {
                found.insert(std::stoi(favorite.badge));
            }
        }
        return found;
    }

    /// What the stores hold under the keys of `shown`, the cards of a list, read as a version that knows
    /// only the stores does: by key alone.
    Shown by_key(const std::vector<QVariantMap>& shown, const char* fingerprint) const
    {
        Shown found;
        const ProgressRecords progress = computer.progress_store.load_source(fingerprint);
        const Favorites favorites = computer.favorite_store.load_source(fingerprint);
        for (const QVariantMap& card : shown) {
            if (const auto record = progress.find(card["progressKey"].toString().toStdString());
                record != progress.end()) {
                found[where(card) + " progress"] = static_cast<int>(record->second.position_ms / 1000);
            }
            for (const Favorite& favorite : favorites) {
                if (card["id"].toString().toStdString() == favorite.id
                    && card["type"].toString().toStdString() == favorite.type) {
                    found[where(card) + " favourite"] = std::stoi(favorite.badge);
                }
            }
        }
        return found;
    }

    /// The namesakes that nothing tells apart, whose entries may show nowhere.
    static bool indistinct(const std::string& where)
    {
        return where.starts_with("Filme ")
               && (where.find("/4.mp4") != std::string::npos || where.find("/5.mp4") != std::string::npos);
    }

    /// Ends the program, and leaves the folder as the former version sees it.
    void quit_to_former_version()
    {
        computer.settle();
        computer.controller.reset();
        keep_former_tables(computer.folder.path());
    }

    /// What shows on each title, told as `former_view` tells it.
    TitleView title_view()
    {
        const QVariantList favorites = computer.list("favoritos");
        TitleView found;
        const auto note = [&](const QVariantMap& card, const QString& type, bool episode) {
            const QString name =
                card["name"].toString().isEmpty() ? card["title"].toString() : card["name"].toString();
            const std::string key = fmt::format("{} | {} | {}", name.toStdString(),
                                                card["streamUrl"].toString().section('/', -1).toStdString(),
                                                episode ? "" : card["id"].toString().toStdString());
            const bool favorite = std::ranges::any_of(favorites, [&](const QVariant& entry) {
                return entry.toMap()["id"] == card["id"] && entry.toMap()["type"] == type;
            });
            found[key] = {static_cast<int>(std::lround(card["progress"].toDouble() * 100)),
                          favorite && !episode};
        };
        for (const char* kind : {"filmes", "series", "canais"}) {
            for (const QVariant& card : computer.list(kind)) {
                note(card.toMap(), kind == std::string("canais") ? "Canal" : card.toMap()["type"].toString(),
                     false);
            }
        }
        for (const QVariant& series : computer.list("series")) {
            computer.controller->carregar_detalhes_da_serie(series.toMap()["providerId"].toString());
            EXPECT_TRUE(wait_until([&] { return !computer.flag("detalhesDaSerieCarregando"); }));
            for (const QVariant& episode : computer.map("serieDetalhada")["episodeItems"].toList()) {
                note(episode.toMap(), {}, true);
            }
        }
        return found;
    }

    /// Every record of both stores, read by key as the former version reads them.
    std::set<std::string> records() const
    {
        std::set<std::string> found;
        for (const char* fingerprint : {XTREAM, PLAYLIST}) {
            for (const auto& [key, record] : computer.progress_store.load_source(fingerprint)) {
                found.insert(
                    fmt::format("{} {} {}/{}", fingerprint, key, record.position_ms, record.duration_ms));
            }
            for (const Favorite& favorite : computer.favorite_store.load_source(fingerprint)) {
                found.insert(fmt::format("{} {}:{}", fingerprint, favorite.type, favorite.id));
            }
        }
        return found;
    }

    AccountServer server;
    AccountRig computer{server};
    int saves_ = 0;
};

TEST_F(UpgradedFolder, ShowsWhatTheFormerVersionShowedPushesNoRemovalAndLosesNothingThereAndBack)
{
    // As the former version left the folder: an account's list numbered by place, with edits still queued
    // when the account server stopped answering, and a playlist of a profile without one.
    open_films(films_by_place());
    computer.sync();
    server.intercept([](const Request& request, const auto& serve) {
        return request.method == "POST" ? Reply::empty(503) : serve();
    });
    save_on_every_title();
    computer.finish_syncs();
    const int account_entries = saves_;
    ASSERT_THAT(server.records(server.profiles("42").at(0).id), IsEmpty()) << "the edits are queued";
    const Shown films_before = shown();
    computer.restart();
    open_playlist(playlist());
    save_on_every_title();
    const Shown playlist_before = shown();
    const std::set<int> stored_before = stored();
    ASSERT_EQ(stored_before.size(), static_cast<std::size_t>(saves_));
    quit_to_former_version();
    server.intercept({});

    // The upgrade: the same lists, the account's first.
    computer.restart();
    open_films(films_by_place());
    const Shown films_after = shown();
    const std::vector<QVariantMap> film_cards = cards();
    for (const auto& [card, number] : films_before) {
        if (!indistinct(card)) {
            EXPECT_EQ(films_after.contains(card) ? films_after.at(card) : 0, number) << card;
        } else if (films_after.contains(card)) {
            EXPECT_EQ(films_after.at(card), number) << card << " shows what was saved for its namesake";
        }
    }
    computer.sync();
    for (const Json& change : server.pushed_changes()) {
        EXPECT_FALSE(change.value("deleted", false)) << change.dump();
        EXPECT_TRUE(change.value("kind", "") != "favorite" || change.value("isFavorite", true))
            << change.dump();
    }
    EXPECT_EQ(std::ssize(server.records(server.profiles("42").at(0).id)), account_entries)
        << "the queued edits go out";
    EXPECT_EQ(shown(), films_after) << "the sync brings back what it sent";

    computer.restart();
    open_playlist(playlist());
    EXPECT_EQ(shown(), playlist_before);
    // Renamed under its own tvg-id and address: its entries follow it.
    open_playlist(playlist("Cidade Baixa (2005) [HD]"));
    const Shown renamed = shown();
    const std::vector<QVariantMap> playlist_cards = cards();
    for (const auto& [card, number] : playlist_before) {
        EXPECT_EQ(renamed.contains(card) ? renamed.at(card) : 0, number) << card;
    }
    EXPECT_EQ(stored(), stored_before) << "nothing stored is lost";

    // Back to the former version, which reads the stores by key alone: every entry on show is where it was.
    quit_to_former_version();
    for (const auto& [file, table, expected] :
         {std::tuple{FavoriteStore::FILE_NAME, "favorites",
                     std::vector<std::string>{"source_fingerprint", "items_json", "updated_at"}},
          std::tuple{WatchProgressStore::FILE_NAME, "watch_progress",
                     std::vector<std::string>{"source_fingerprint", "content_key", "position_ms",
                                              "duration_ms", "completed", "updated_at", "replay_intent"}}}) {
        EXPECT_EQ(columns(computer.folder / file, table), expected) << "a former version reads the store";
    }
    EXPECT_EQ(stored(), stored_before);
    EXPECT_EQ(by_key(playlist_cards, PLAYLIST), playlist_before);
    EXPECT_EQ(by_key(film_cards, XTREAM), films_before);
}

TEST_F(UpgradedFolder, ShowsOnEachTitleWhatTheFormerVersionShowedFromTheStoresThatItWroteAndKeepsThemForIt)
{
    const std::map<std::string, TitleView> former = former_view();
    ASSERT_EQ(former.at("account").size(), 11U);
    ASSERT_EQ(former.at("playlist").size(), 8U);
    const auto expect_former_view = [&](const TitleView& now, const TitleView& shown) {
        EXPECT_EQ(now.size(), shown.size());
        for (const auto& [title, entries] : shown) {
            const auto found = now.find(title);
            ASSERT_NE(found, now.end()) << title;
            if (title.starts_with("Gama (2010) |")) { // namesakes that nothing tells apart may show nothing
                EXPECT_TRUE(found->second == entries || found->second == std::pair(0, false)) << title;
            } else {
                EXPECT_EQ(found->second, entries) << title;
            }
        }
    };
    computer.provider.serve(films_by_place());

    // The first start opens each list from the snapshot that the former version saved, or downloads it where
    // that snapshot is gone; then the list is downloaded again.
    for (const bool from_snapshot : {true, false}) {
        SCOPED_TRACE(from_snapshot ? "opened from the former snapshots" : "downloaded");
        for (const std::string_view file : {FavoriteStore::FILE_NAME, WatchProgressStore::FILE_NAME}) {
            std::filesystem::copy_file(former_folder() / file, computer.folder / file,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        computer.restart();
        const std::set<std::string> stored = records();
        ASSERT_EQ(stored.size(), 24U)
            << "11 progresses and 13 favourites, one of each removed before the upgrade";

        if (from_snapshot) {
            open_former_snapshot("account-snapshot.json", XTREAM);
        } else {
            open_films(films_by_place());
        }
        const TitleView films = title_view();
        expect_former_view(films, former.at("account"));
        open_films(films_by_place());
        EXPECT_EQ(title_view(), films);
        if (from_snapshot) {
            open_former_snapshot("playlist-snapshot.json", PLAYLIST);
        } else {
            open_playlist(playlist());
        }
        const TitleView listed = title_view();
        expect_former_view(listed, former.at("playlist"));
        open_playlist(playlist());
        EXPECT_EQ(title_view(), listed);

        // Opened again, with what each entry was saved for now recorded.
        computer.restart();
        open_films(films_by_place());
        EXPECT_EQ(title_view(), films);
        open_playlist(playlist());
        EXPECT_EQ(title_view(), listed);
        // Renamed under its own tvg-id and address, the film keeps its entries.
        open_playlist(playlist("Cidade Baixa (2005) [HD]"));
        const TitleView renamed = title_view();
        const auto film = std::ranges::find_if(renamed, [](const auto& title) {
            return title.first.starts_with("Cidade Baixa (2005) [HD] | 7001.mp4 | ");
        });
        ASSERT_NE(film, renamed.end());
        EXPECT_EQ(
            film->second,
            former.at("playlist").at("Cidade Baixa (2005) | 7001.mp4 | movie-cidade-baixa-2005-d6562ee8"));
        // Named back once its entries have moved, it takes them back.
        computer.controller->finish_queued_writes();
        computer.settle();
        open_playlist(playlist());
        EXPECT_EQ(title_view(), listed);

        quit_to_former_version();
        EXPECT_EQ(records(), stored) << "the former version finds every record where it left it";
    }
}

} // namespace
} // namespace vesko::test
