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
#include "vesko_play/services/sync/sync_database.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/sqlite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace vesko::test {
namespace {

namespace fs = std::filesystem;

/// A store that keeps a SQLite file, and one thing for it to keep.
struct Store {
    std::string name;
    std::string file;
    std::function<void(const fs::path& folder)> remember;
    std::function<bool(const fs::path& folder)> recalls;
};

void PrintTo(const Store& store, std::ostream* out)
{
    *out << store.name;
}

const FakeClock& clock()
{
    static const FakeClock clock;
    return clock;
}

platform::DataProtection& protection()
{
    static MemoryVault vault;
    static const auto protection = platform::open_data_protection(vault);
    return *protection;
}

const std::string FINGERPRINT(64, 'f');
const std::string SERVER_PROFILE = "0b6f2e4c-3a1d-4e8b-9c7f-5d2a1b3c4d5e";
const metadata::TypedTitle TITLE{.nome_servidor = "Duna", .tipo = metadata::ContentType::Movie};
const MovieDetails DETAILS{.title = "Duna", .year = 0, .rating = 8.0, .plot = "Areia", .cast = ""};
const std::string FEATURED = "film-1";
const std::string OTHERS[] = {"film-1", "film-2"};

// Featured: a single candidate is always chosen, and then the other of two follows it.
const Store STORES[] = {
    {"Favorites", std::string(FavoriteStore::FILE_NAME),
     [](const fs::path& folder) {
         FavoriteStore(folder / FavoriteStore::FILE_NAME)
             .save_source(FINGERPRINT, {{.id = "1", .title = "Duna", .type = "Filme"}});
     },
     [](const fs::path& folder) {
         return FavoriteStore(folder / FavoriteStore::FILE_NAME).load_source(FINGERPRINT).size() == 1;
     }},
    {"WatchProgress", std::string(WatchProgressStore::FILE_NAME),
     [](const fs::path& folder) {
         WatchProgressStore(folder / WatchProgressStore::FILE_NAME, clock())
             .save(FINGERPRINT, "movie:1", 10, 100, false);
     },
     [](const fs::path& folder) {
         return WatchProgressStore(folder / WatchProgressStore::FILE_NAME, clock())
             .load_source(FINGERPRINT)
             .contains("movie:1");
     }},
    {"SyncState", std::string(SyncDatabase::FILE_NAME),
     [](const fs::path& folder) {
         EXPECT_TRUE(
             SyncDatabase(folder / SyncDatabase::FILE_NAME).link_imported("42", "profile-1", SERVER_PROFILE));
     },
     [](const fs::path& folder) {
         return SyncDatabase(folder / SyncDatabase::FILE_NAME).remote_for_local("42", "profile-1")
                == SERVER_PROFILE;
     }},
    {"Metadata", "metadata.sqlite3",
     [](const fs::path& folder) {
         metadata::MetadataRepository(folder / "metadata.sqlite3", clock()).save_not_found(TITLE);
     },
     [](const fs::path& folder) {
         return metadata::MetadataRepository(folder / "metadata.sqlite3", clock())
             .get(TITLE, {.found_days = 30, .not_found_days = 30})
             .has_value();
     }},
    {"FilmDetails", "movie-details.db",
     [](const fs::path& folder) {
         MovieDetailsCache(folder, protection(), clock()).save(FINGERPRINT, "1", DETAILS);
     },
     [](const fs::path& folder) {
         return MovieDetailsCache(folder, protection(), clock()).load(FINGERPRINT, "1").has_value();
     }},
    {"FeaturedRotation", "featured.sqlite3",
     [](const fs::path& folder) {
         EXPECT_EQ(FeaturedRotationStore(folder / "featured.sqlite3")
                       .choose_next(FINGERPRINT, "movie", {&FEATURED, 1}),
                   0U);
     },
     [](const fs::path& folder) {
         return FeaturedRotationStore(folder / "featured.sqlite3").choose_next(FINGERPRINT, "movie", OTHERS)
                == 1U;
     }},
};

class DamagedStore : public testing::TestWithParam<std::tuple<Store, Damage>> {
protected:
    TempDir folder;
};

TEST_P(DamagedStore, IsKeptAsideAndTheStoreStartsAfresh)
{
    const auto& [store, kind] = GetParam();
    store.remember(folder.path());
    ASSERT_TRUE(store.recalls(folder.path()));
    const std::string damaged = damage(folder / store.file, kind);

    try {
        static_cast<void>(store.recalls(folder.path())); // may be the one operation that fails on the damage
    } catch (const sqlite::DatabaseError&) {
    }
    store.remember(folder.path());

    EXPECT_TRUE(store.recalls(folder.path()));
    const auto copies = damaged_copies(folder / store.file);
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(files::read(copies[0]), damaged);
}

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
