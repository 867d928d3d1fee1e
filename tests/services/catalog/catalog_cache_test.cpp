/*
 * Saves and loads the catalogue cache in a temporary folder and compares both the file's text and
 * the bundle read back. The fixture gives each test its own folder and a cache bound to a path
 * inside it. Tests of odd or damaged content bypass saving and write the file directly, so that
 * only loading is examined.
 */
#include "testing/isolation.h"
#include "testing/temp_dir.h"

#include "vesko_play/services/catalog/catalog_cache.h"
#include "vesko_play/services/catalog/item_json.h"
#include "vesko_play/support/files.h"

#include <gtest/gtest.h>

namespace vesko::test {
namespace {

class CatalogCacheFile : public ::testing::Test {
protected:
    // Writes the text as the cache file and loads it under the fingerprint "f", so a sample must
    // carry that fingerprint to be accepted.
    std::optional<CatalogBundle> load_text(std::string_view text) const
    {
        files::write_atomically(path, text);
        return cache.load("f");
    }

    // Declaration order matters: path is built from folder and cache from path, and destruction
    // runs the other way, so the folder outlives the cache.
    TempDir folder;
    std::filesystem::path path = folder / "new" / CatalogCache::FILE_NAME;
    CatalogCache cache{path};
};

TEST_F(CatalogCacheFile, HoldsNoAddressOrCredentialAtAnyDepth)
{
    EXPECT_FALSE(cache.load("f"));
    const SeriesItem series = item_from_json(Json::parse(
        R"({"title":"Ação","episodeItems":[{"number":1,"streamUrl":"u"}],"x":[{"password":"p","Token":1}]})"));
    cache.save({"m3u", "Lista", {{.stream_url = "u"}}, {series}}, "f");

    // Comparing the whole text pins the key order and shows that a removed key leaves its object
    // behind: a film with nothing but a stream address becomes {}.
    EXPECT_EQ(
        files::read(path),
        R"({"version":1,"fingerprint":"f","sourceType":"m3u","sourceName":"Lista","movies":[{}],)"
        R"("series":[{"title":"Ação","episodeItems":[{"number":1}],"x":[{"Token":1}]}],"channels":[]})");
    EXPECT_EQ(cache.load("f").value().series.at(0).title, "Ação");
    EXPECT_FALSE(cache.load("another"));
}

TEST_F(CatalogCacheFile, WithoutAPathItLivesInTheUsersCacheFolderWhichOnlySavingMakes)
{
    // Both variables are set before the first cache without a path exists, so the test stays out
    // of the user's real folders.
    const ScopedVariable cache_home("XDG_CACHE_HOME", (folder / "cache").string());
    const ScopedVariable data_home("XDG_DATA_HOME", (folder / "data").string());
    const CatalogCache by_default;
    EXPECT_FALSE(by_default.load("f"));
    EXPECT_FALSE(std::filesystem::exists(folder / "cache"));
    EXPECT_FALSE(std::filesystem::exists(folder / "data"));

    by_default.save({"m3u", "Lista", {{.title = "Ação"}}}, "f");
    const std::filesystem::path made = folder / "cache/Vesko Play/Vesko Play";
    // The comparison is exact, so any permission for group or others fails it.
    EXPECT_EQ(std::filesystem::status(made).permissions(), std::filesystem::perms::owner_all);
    const CatalogCache at_the_path(made / "catalog.json");
    EXPECT_EQ(at_the_path.load("f").value().movies.at(0).title, "Ação");
    EXPECT_EQ(CatalogCache().load("f"), at_the_path.load("f"));
}

TEST_F(CatalogCacheFile, OddShapesAreToleratedAndDamageGivesNothing)
{
    // The gaps are filled in: an empty type becomes "cache", a missing name "Catálogo salvo", and
    // a list that is a number counts as empty. Among the channels, 1 is dropped and the name 5
    // becomes "5". The missing version does not prevent loading.
    EXPECT_EQ(
        load_text(R"({ "fingerprint": "f", "sourceType": "", "movies": 3, "channels": [1, {"name": 5}] })"),
        (CatalogBundle{"cache", "Catálogo salvo", {}, {}, {{.name = "5"}}}));

    // In order: an empty file, an array at the root, a cut text, a misspelt literal and a byte
    // that is not UTF-8. Except in the empty file the fingerprint is there, and no partly read
    // catalogue may come back.
    for (const auto* damaged : {"", R"([{"fingerprint":"f"}])", R"({"fingerprint":"f","movies":[{"id":"1"})",
                                R"({"fingerprint":"f","movies":[{"id":tru}]})",
                                "{\"fingerprint\":\"f\",\"movies\":[{\"id\":\"\xE7\"}]}"}) {
        EXPECT_FALSE(load_text(damaged)) << damaged;
    }
}

} // namespace
} // namespace vesko::test
