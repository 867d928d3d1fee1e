/*
 * Damages the SQLite file of each listed store and checks that the file is set aside unchanged
 * while the store goes on with a new one. A table describes how to open each store and gives it
 * one thing to remember and recall, so the same two tests run over every pairing of store and
 * damage. One test opens a new object at each step, the other keeps a single object throughout.
 * The clock and the data protection are shared by all the tests, while the folder and the account
 * server belong to one test.
 */
#include "fakes/account_server.h"
#include "fakes/memory_vault.h"
#include "testing/damaged_database.h"
#include "testing/fake_clock.h"
#include "testing/temp_dir.h"

#include "vesko_play/platform/data_protection.h"
#include "vesko_play/services/browsing/featured_rotation_store.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/movie_details_cache.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/services/metadata/repository.h"
#include "vesko_play/services/profiles/account_service.h"
#include "vesko_play/services/profiles/profile_avatar_sync.h"
#include "vesko_play/services/sync/change_queue.h"
#include "vesko_play/services/sync/sync_database.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/sqlite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace vesko::test {
namespace {

namespace fs = std::filesystem;

/// One object of a store, and one thing for it to keep.
struct Keeper {
    std::function<void()> remember;
    // Asking can change the store: a picture sync uses up the queued edit, and the featured choice
    // moves on to the other film. One call of remember therefore answers for one call of this.
    std::function<bool()> recalls;
};

// Nothing here advances this clock, so an entry cannot grow too old between being remembered and
// being recalled.
const FakeClock& clock()
{
    static const FakeClock clock;
    return clock;
}

// The vault and the protection last for the whole run, so what one object of a store encrypts can
// be opened by the next. The vault comes first because the protection is opened on it.
platform::DataProtection& protection()
{
    static MemoryVault vault;
    static const auto protection = platform::open_data_protection(vault);
    return *protection;
}

/// The account server and a session with it, for the store of the profiles' pictures.
struct PictureServer {
    // The body runs once every member below has been built, so the server is there to log in to.
    PictureServer() { account.accept(account.login(ServerAccount().email, ServerAccount().password), false); }

    // The order of the members matters: the account takes the server's URL, the client and the
    // vault, and the slot adds a profile to the server.
    AccountServer server;
    HttpClient http;
    MemoryVault vault;
    AccountService account{server.api_url(), http, vault, {"device", "Sala"}};
    SlotPicture slot{"42", "profile-1", server.add_profile("42", 0, "Ana")};
};

/// A store that keeps a SQLite file, and how to make an object of it over a folder.
struct Store {
    std::string name;
    std::string file;
    // Each call makes a new object over the same folder. The pictures must outlive the Keeper,
    // which may hold a reference to them.
    std::function<Keeper(const fs::path& folder, PictureServer& pictures)> open;
};

// GoogleTest finds this by the namespace of Store and prints the name in place of the raw bytes of
// the object.
void PrintTo(const Store& store, std::ostream* out)
{
    *out << store.name;
}

// The parentheses matter: they give 64 times the letter f, whereas braces would make a string of
// two characters.
const std::string FINGERPRINT(64, 'f');
const std::string SERVER_PROFILE = "0b6f2e4c-3a1d-4e8b-9c7f-5d2a1b3c4d5e";
const metadata::TypedTitle TITLE{.nome_servidor = "Duna", .tipo = metadata::ContentType::Movie};
const MovieDetails DETAILS{.title = "Duna", .year = 0, .rating = 8.0, .plot = "Areia", .cast = ""};
const std::string FEATURED = "film-1";
const std::string OTHERS[] = {"film-1", "film-2"};
const SnapshotOrigin ORIGIN{"source", FINGERPRINT};
const Snapshot FAVORITE{
    {{.kind = "favorite", .content = {"source", "movie", "1"}, .is_favorite = true}, "1"}};

// Featured: a single candidate is always chosen, and then the other of two follows it.
// Pictures: a queued edit is what the next sync uploads.
const Store STORES[] = {
    {"Favorites", std::string(FavoriteStore::FILE_NAME),
     [](const fs::path& folder, PictureServer&) {
         // Both functions share ownership of the store, so it lives as long as the Keeper does.
         // That is what lets one test keep a single object across the damage.
         const auto store = std::make_shared<FavoriteStore>(folder / FavoriteStore::FILE_NAME);
         return Keeper{
             [store] { store->save_source(FINGERPRINT, {{.id = "1", .title = "Duna", .type = "Filme"}}); },
             [store] { return store->load_source(FINGERPRINT).size() == 1; }};
     }},
    {"WatchProgress", std::string(WatchProgressStore::FILE_NAME),
     [](const fs::path& folder, PictureServer&) {
         const auto store =
             std::make_shared<WatchProgressStore>(folder / WatchProgressStore::FILE_NAME, clock());
         return Keeper{[store] { store->save(FINGERPRINT, "movie:1", 10, 100, false); },
                       [store] { return store->load_source(FINGERPRINT).contains("movie:1"); }};
     }},
    {"SyncState", std::string(SyncDatabase::FILE_NAME),
     [](const fs::path& folder, PictureServer&) {
         // This entry and the next two use the same file, each through a different class, so each
         // class has to cope with the damage by itself.
         const auto store = std::make_shared<SyncDatabase>(folder / SyncDatabase::FILE_NAME);
         return Keeper{[store] { EXPECT_TRUE(store->link_imported("42", "profile-1", SERVER_PROFILE)); },
                       [store] { return store->remote_for_local("42", "profile-1") == SERVER_PROFILE; }};
     }},
    {"SyncQueue", std::string(SyncDatabase::FILE_NAME),
     [](const fs::path& folder, PictureServer&) {
         const auto store = std::make_shared<ChangeQueue>(SyncDatabase(folder / SyncDatabase::FILE_NAME),
                                                          SyncSlot{"42", "1"});
         // Going from an empty snapshot to one with a single favourite is one change, hence the
         // one pending change expected.
         return Keeper{[store] { store->capture(ORIGIN, {}, FAVORITE); },
                       [store] { return store->pending_changes().size() == 1; }};
     }},
    {"SyncPictures", std::string(SyncDatabase::FILE_NAME),
     [](const fs::path& folder, PictureServer& pictures) {
         const auto store = std::make_shared<ProfileAvatarSync>(folder / SyncDatabase::FILE_NAME,
                                                                pictures.account.sync_transport());
         return Keeper{[store, &pictures] { store->mark_local_edit(pictures.slot); },
                       [store, &pictures] {
                           // The version is read before the sync because a sync with nothing
                           // queued would also succeed. Only a rise of exactly one shows that the
                           // edit was remembered and uploaded.
                           const std::int64_t before = pictures.server.avatar(pictures.slot.remote).version;
                           return !store->sync(pictures.slot)
                                  && pictures.server.avatar(pictures.slot.remote).version == before + 1;
                       }};
     }},
    {"Metadata", "metadata.sqlite3",
     [](const fs::path& folder, PictureServer&) {
         const auto store =
             std::make_shared<metadata::MetadataRepository>(folder / "metadata.sqlite3", clock());
         // What is kept here is the fact that the title was not found, so a value from get means
         // that the failed search is remembered.
         return Keeper{
             [store] { store->save_not_found(TITLE); },
             [store] { return store->get(TITLE, {.found_days = 30, .not_found_days = 30}).has_value(); }};
     }},
    {"FilmDetails", "movie-details.db",
     [](const fs::path& folder, PictureServer&) {
         // This cache is given the folder alone and names its file itself, so the file name in
         // this entry has to match the one it uses.
         const auto store = std::make_shared<MovieDetailsCache>(folder, protection(), clock());
         return Keeper{[store] { store->save(FINGERPRINT, "1", DETAILS); },
                       [store] { return store->load(FINGERPRINT, "1").has_value(); }};
     }},
    {"FeaturedRotation", "featured.sqlite3",
     [](const fs::path& folder, PictureServer&) {
         const auto store = std::make_shared<FeaturedRotationStore>(folder / "featured.sqlite3");
         return Keeper{[store] {
                           // The store answers with an index into the candidates: 0 for the only
                           // one, then 1 for "film-2" once "film-1" has had its turn.
                           EXPECT_EQ(store->choose_next(FINGERPRINT, "movie", {&FEATURED, 1}), 0U);
                       },
                       [store] { return store->choose_next(FINGERPRINT, "movie", OTHERS) == 1U; }};
     }},
};

class DamagedStore : public testing::TestWithParam<std::tuple<Store, Damage>> {
protected:
    TempDir folder;
    PictureServer pictures;
};

TEST_P(DamagedStore, IsKeptAsideAndTheStoreStartsAfresh)
{
    const auto& [store, kind] = GetParam();
    store.open(folder.path(), pictures).remember();
    // Without this check a store that never kept anything would look the same as one that lost its
    // content to the damage.
    ASSERT_TRUE(store.open(folder.path(), pictures).recalls());
    // The content of the file after the damage is held for the end, where the copy set aside must
    // equal it byte for byte.
    const std::string damaged = damage(folder / store.file, kind);

    // A single operation may fail on finding the damage, and only with a DatabaseError; another
    // exception would fail the test. The calls after this block stand outside it and have to work.
    try {
        static_cast<void>(
            store.open(folder.path(), pictures).recalls()); // may be the one operation that fails
    } catch (const sqlite::DatabaseError&) {
    }
    store.open(folder.path(), pictures).remember();

    EXPECT_TRUE(store.open(folder.path(), pictures).recalls());
    const auto copies = damaged_copies(folder / store.file);
    // A second copy would mean that the new file had been taken for a damaged one too.
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(files::read(copies[0]), damaged);
}

// The program keeps some stores for the whole run: the file that replaces a damaged one needs its tables too.
TEST_P(DamagedStore, AnObjectKeptForTheRunStartsAfreshToo)
{
    const auto& [store, kind] = GetParam();
    // This object saw the file while it was whole, so whatever it set up on opening has to be done
    // again for the new file.
    const Keeper kept = store.open(folder.path(), pictures);
    kept.remember();
    ASSERT_TRUE(kept.recalls());
    const std::string damaged = damage(folder / store.file, kind);

    try {
        static_cast<void>(kept.recalls()); // may be the one operation that fails on the damage
    } catch (const sqlite::DatabaseError&) {
    }
    kept.remember();

    EXPECT_TRUE(kept.recalls());
    const auto copies = damaged_copies(folder / store.file);
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(files::read(copies[0]), damaged);
}

// Eight stores and three kinds of damage make 24 runs of each test. GoogleTest allows only
// letters, digits and underscores in the names built here, so a store's name must not contain a
// space.
INSTANTIATE_TEST_SUITE_P(EveryStore, DamagedStore,
                         testing::Combine(testing::ValuesIn(STORES),
                                          testing::Values(Damage::Garbage, Damage::TablePages,
                                                          Damage::CutShort)),
                         [](const testing::TestParamInfo<std::tuple<Store, Damage>>& test) {
                             return std::get<0>(test.param).name
                                    + std::string(name_of(std::get<1>(test.param)));
                         });

} // namespace
} // namespace vesko::test
