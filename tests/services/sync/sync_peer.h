/*
 * Gives tests a computer that signs in to a given account server and keeps its own stores in a
 * temporary folder. Edits go straight into the favourite and progress stores; a synchronisation
 * then matches those stores with the server through the open catalogue and its index. Several
 * peers built on one server use the same account but share nothing locally, so changes pass
 * between them through the server alone.
 */
#pragma once

/// One computer of an account: a data folder, a session, and a catalogue of numbered titles.

#include "fakes/account_server.h"
#include "fakes/memory_vault.h"
#include "testing/fake_clock.h"
#include "testing/temp_dir.h"

#include "vesko_play/services/profiles/account_service.h"
#include "vesko_play/services/sync/library_sync.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vesko::test {

inline std::string film_key(int film)
{
    return fmt::format("movie:film-{}", film);
}

inline std::string episode_key(int season, int number)
{
    // The last part matches the ids made by load_series(): season 1, number 2 gives "ep-1-2".
    return fmt::format("episode:series-7:ep-{}-{}", season, number);
}

inline Favorite film_favorite(int film)
{
    return {.id = fmt::format("film-{}", film), .title = fmt::format("Filme {}", film), .type = "Filme"};
}

/// Films 0 to 39, and a series and a channel that share the provider identifier of film 7.
inline CatalogBundle numbered_titles()
{
    CatalogBundle bundle{.series = {{.id = "series-7", .provider_id = "7", .title = "Dark"}},
                         .channels = {{.id = "channel-7", .provider_id = "7", .title = "TV"}}};
    for (int film = 0; film < 40; ++film) {
        const Favorite names = film_favorite(film);
        bundle.movies.push_back({.id = names.id, .provider_id = std::to_string(film), .title = names.title});
    }
    return bundle;
}

class SyncPeer {
public:
    explicit SyncPeer(const AccountServer& server)
        : account_(server.api_url(), http_, vault_, {"device", "Sala"})
    {
        account_.accept(account_.login(ServerAccount().email, ServerAccount().password), false);
    }

    void open(CatalogBundle bundle)
    {
        // The index is derived from the catalogue, so both are replaced together; an old index
        // would match titles that are no longer there.
        catalog = Catalog(std::move(bundle));
        index_ = SyncIndex(IdentityMaps(catalog));
    }

    std::optional<LibrarySyncResult> sync()
    {
        // Database and protocol are opened anew for each call, so queue, links and cursor carry
        // over only through the file in the folder, as after a restart of the program.
        ProfileSync protocol(SyncDatabase(folder / SyncDatabase::FILE_NAME), {"42", "profile-1"},
                             account_.sync_transport());
        return LibrarySync(protocol, favorites, progress_,
                           [this](const std::string&) { return load_series(); })
            .run("Ana", origin, catalog, index_);
    }

    Library library() const
    {
        return {favorites.read_source(origin.fingerprint), progress_.read_source(origin.fingerprint)};
    }

    void watch(const std::string& key, std::int64_t position_ms, std::int64_t duration_ms = 100'000)
    {
        // Moves the clock first so that each save gets a later time than the one before, which
        // newest_first() sorts by.
        clock_.advance(std::chrono::seconds(1));
        progress_.save(origin.fingerprint, key, position_ms, duration_ms, false);
    }

    void forget(const std::string& key) const { progress_.remove(origin.fingerprint, key); }
    // save_edit takes the titles before and after the edit: from none to one adds it, and the
    // reverse in unlike() removes it.
    void like(const Favorite& title) const { favorites.save_edit(origin.fingerprint, {}, {title}); }
    void unlike(const Favorite& title) const { favorites.save_edit(origin.fingerprint, {title}, {}); }

    std::vector<std::string> newest_first() const
    {
        const ProgressRecords records = library().progress;
        std::vector<std::string> keys;
        for (const auto& [key, record] : records) {
            keys.push_back(key);
        }
        std::ranges::stable_sort(keys, std::greater(),
                                 [&](const auto& key) { return records.at(key).updated_at; });
        return keys;
    }

    // Members are built in declaration order: the folder must come before the stores inside it,
    // the catalogue before its index, the clock before the progress store, and client and vault
    // before the account.
    TempDir folder;
    SnapshotOrigin origin{ServerAccount().sync_source, "playlist version 1"};
    FavoriteStore favorites{folder / FavoriteStore::FILE_NAME};
    Catalog catalog{numbered_titles()};
    bool provider_is_down = false;
    int series_requests = 0;
    std::function<void()> while_loading_series = [] {};

private:
    SeriesDetails load_series()
    {
        ++series_requests;
        // Runs before the outage is checked, so the hook can still switch provider_is_down for
        // this very request. The request is counted even if it then fails.
        while_loading_series();
        if (provider_is_down) {
            throw CatalogConnectionError("O servidor demorou demais para entregar os episódios.");
        }
        SeriesDetails details;
        // Number 1 occurs in season 0 and in season 1, so an episode can be told apart only by
        // season and number together.
        for (const auto& [season, number] : {std::pair{0, 1}, {1, 1}, {1, 2}}) {
            details.episode_items.edit().push_back(
                {.id = fmt::format("ep-{}-{}", season, number), .number = number, .season = season});
        }
        return details;
    }

    FakeClock clock_;
    WatchProgressStore progress_{folder / WatchProgressStore::FILE_NAME, clock_};
    HttpClient http_;
    MemoryVault vault_;
    AccountService account_;
    SyncIndex index_{IdentityMaps(catalog)};
};

} // namespace vesko::test
