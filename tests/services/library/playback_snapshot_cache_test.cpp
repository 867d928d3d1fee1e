/*
 * Checks the cache that saves a whole catalogue to one file for each fingerprint, as JSON that is
 * compressed and then protected. Some tests save and load through the cache, others write a file
 * of their own making where the cache will look and see whether it opens. They cover the age
 * limits, earlier versions of the format, damage, failed and overlapping saves, and fingerprints
 * that resemble paths.
 */
#include "fakes/memory_vault.h"
#include "testing/fake_clock.h"
#include "testing/temp_dir.h"

#include "vesko_play/services/catalog/catalog_decoration.h"
#include "vesko_play/services/library/playback_snapshot_cache.h"
#include "vesko_play/services/library/protected_payload.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/json.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <system_error>

namespace vesko::test {
namespace {

using namespace std::chrono_literals;

// The type and the name of the source match those in payload(), so a film called "Ação" saved from
// here must give the very same JSON.
Catalog one_film(std::string_view title)
{
    return Catalog({"xtream", "Fonte", {{.title = title}}});
}

/// Several megabytes of text, so that it crosses the pieces and batches in which it is read.
Catalog varied_catalog()
{
    CatalogBundle bundle{"m3u", "Lista \"boa\""};
    // The plots grow by three characters each, 3,372,750 in all, so the records meet the borders
    // of the pieces at shifting places. In fmt the doubled brace stands for one, so each title
    // contains "],{" and quotes, which a reader that splits the text carelessly would take for the
    // end of a list.
    for (int number = 0; number < 1500; ++number) {
        bundle.movies.push_back({.title = fmt::format("Ação \"{}\" \\ ],{{\n🎬", number),
                                 .stream_url = "http://servidor/ana/senha-secreta/1.mp4",
                                 .genre = "Lançamentos",
                                 .rating = number / 7.0,
                                 .plot = std::string(number * 3, 'x')});
    }
    bundle.movies[700].extra.set("quality", {{"a", {1, 2.0, nullptr}}});
    // The zeros and the empty duration have to come back as values and not as missing ones, and
    // the identifier, 2 to the power of 60, needs all of a 64-bit integer.
    bundle.series.push_back({.episode_items = {EpisodeItem{.number = 1, .season = 0, .duration = ""}},
                             .season_numbers = {0},
                             .tvmaze_id = std::int64_t{1} << 60});
    bundle.channels.push_back({.name = "Canal", .progress = 0.0});
    return decorate_catalog(std::move(bundle));
}

class Snapshots : public ::testing::Test {
protected:
    // The smallest file that opens, dated by the clock at the time of the call. Tests change one
    // member of it to see what that member alone does.
    Json payload() const
    {
        return {{"version", 3},
                {"savedAt", clock.unix_time()},
                {"fingerprint", "f"},
                {"sourceType", "xtream"},
                {"sourceName", "Fonte"},
                {"movies", Json::array({{{"title", "Ação"}}})},
                {"series", Json::array()},
                {"channels", Json::array()}};
    }

    // Puts the bytes where the cache looks for fingerprint "f" and loads them with the default age
    // limit.
    std::optional<CatalogBundle> load_file(std::string_view bytes) const
    {
        files::write_atomically(path, bytes);
        return cache.load_fresh("f");
    }

    TempDir folder;
    FakeClock clock;
    MemoryVault vault;
    std::unique_ptr<platform::DataProtection> protection = platform::open_data_protection(vault);
    PlaybackSnapshotCache cache{folder.path(), *protection, clock};
    std::filesystem::path path = folder / "snapshots/f.bin";
};

TEST_F(Snapshots, ACatalogueComesBackEqualRecordForRecord)
{
    Catalog catalog = varied_catalog();
    cache.save(catalog, "f");

    // A plain comparison is enough here, as EXPECT_EQ would print both catalogues when they
    // differ.
    EXPECT_TRUE(cache.load_fresh("f") == catalog.to_bundle());
}

TEST_F(Snapshots, TheFileIsCompactJsonCompressedAndProtected)
{
    cache.save(one_film("Ação"), "f");
    const std::string file = files::read(path);
    std::string text;
    decode_payload_text(*protection, file, [&](std::string_view piece) { text += piece; });

    EXPECT_EQ(text, dump_json(payload()));
    // The marker lies beneath the protection: it shows once the file is unprotected and must not
    // be visible in the file itself.
    EXPECT_THAT(protection->unprotect(file), ::testing::StartsWith("VKSZ1\x78\x01"));
    EXPECT_THAT(file, ::testing::Not(::testing::HasSubstr("VKSZ1")));
}

TEST_F(Snapshots, OpenUpToTheAgeAskedFor)
{
    cache.save(one_film("A"), "f");
    clock.advance(24h);
    // An age of exactly 24 hours is still accepted, and one second more is not. The startup limit
    // lets that file open, but no longer at eight days and one second.
    EXPECT_TRUE(cache.load_fresh("f"));
    clock.advance(1s);
    EXPECT_FALSE(cache.load_fresh("f"));
    EXPECT_TRUE(cache.load_fresh("f", MAX_STARTUP_CACHE_AGE_SECONDS));
    clock.advance(7 * 24h);
    EXPECT_FALSE(cache.load_fresh("f", MAX_STARTUP_CACHE_AGE_SECONDS));
}

TEST_F(Snapshots, AnyFaultyMemberRefusesTheFile)
{
    const auto opens_with = [&](const Json& change) {
        Json changed = payload();
        // In a merge patch null removes the member, so the cases with null below are files that
        // lack it.
        changed.merge_patch(change);
        return load_file(encode_payload(*protection, changed)).has_value();
    };
    // A date written as text is accepted as long as it is a number; "nan" below is refused.
    EXPECT_TRUE(opens_with({{"savedAt", std::to_string(clock.unix_seconds())}}));
    for (const Json& change : Json::parse(
             R"([{"version":1}, {"version":4}, {"fingerprint":"g"}, {"savedAt":null}, {"savedAt":"nan"},
             {"sourceName":null}, {"movies":null}, {"series":{}}, {"channels":[{},1]}])")) {
        // One bad record is enough: the number beside the empty object in "channels" refuses the
        // whole file, not just that record.
        EXPECT_FALSE(opens_with(change)) << change;
    }
    EXPECT_FALSE(opens_with({{"savedAt", clock.unix_time() + 1}}));
}

TEST_F(Snapshots, OneSavedBeforeTitlesSaidWhetherTheirIdentifierNamesThemOpensAndSaysSo)
{
    Json before = payload();
    // Version 2 is the only earlier one that opens, since 1 is refused above. It has no marks on
    // its identifiers, and the flag passes that on to the caller.
    before["version"] = 2;
    const auto older = load_file(encode_payload(*protection, before));
    ASSERT_TRUE(older);
    EXPECT_FALSE(older->identities_marked);
    EXPECT_EQ(older->movies.at(0).title, "Ação");
    EXPECT_TRUE(load_file(encode_payload(*protection, payload()))->identities_marked);
}

TEST_F(Snapshots, OneThatKeptTheIdentifiersOfAnEarlierListBesideItsListsOpens)
{
    Json earlier = payload();
    // Members that the reader has no use for must be skipped without refusing the file or
    // disturbing the lists.
    earlier["formerPlaces"] = "movie-a-0123abcd channel-b-4567cdef";
    earlier["formerNamesakes"] = "series-c-89abcdef";
    const auto opened = load_file(encode_payload(*protection, earlier));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->identities_marked);
    EXPECT_EQ(opened->movies.at(0).title, "Ação");
}

TEST_F(Snapshots, DamagedFilesAndThoseOfAnotherUserAreRefused)
{
    EXPECT_FALSE(cache.load_fresh("f"));
    const std::string good = encode_payload(*protection, payload());
    const std::string inner = protection->unprotect(good);
    MemoryVault other_vault;

    // Three different layers fail in turn: the protected bytes lack their first one, the
    // compressed data under a valid protection lacks its last one, and intact data is protected
    // with another user's key. The untouched file then opens, which shows that the damage caused
    // the refusals.
    EXPECT_FALSE(load_file(good.substr(1)));
    EXPECT_FALSE(load_file(protection->protect(inner.substr(0, inner.size() - 1))));
    EXPECT_FALSE(load_file(platform::open_data_protection(other_vault)->protect(inner)));
    EXPECT_TRUE(load_file(good));
}

TEST_F(Snapshots, AValidLegacyFileIsRewrittenAndKeepsItsDate)
{
    // Taken before the clock moves, so its savedAt is 25 hours old by the time the file is loaded.
    const Json original = payload();
    const std::string legacy = protection->protect(dump_json(original));
    clock.advance(25h);
    EXPECT_FALSE(load_file(legacy));
    // A file refused for its age is left as it was; only one that opens is rewritten.
    EXPECT_EQ(files::read(path), legacy);

    EXPECT_EQ(cache.load_fresh("f", MAX_STARTUP_CACHE_AGE_SECONDS), one_film("Ação").to_bundle());
    EXPECT_THAT(protection->unprotect(files::read(path)), ::testing::StartsWith("VKSZ1"));
    // The rewritten file must keep the old date. With the present time in it, a stale catalogue
    // would pass for a fresh one.
    EXPECT_EQ(decode_payload(*protection, files::read(path)), original);
}

TEST_F(Snapshots, AFailedSaveLeavesTheFormerSnapshot)
{
    cache.save(one_film("A"), "f");
    vault.fail_reads = true;
    // This protection is opened when the vault can no longer be read, so saving with it throws.
    // The fixture's own was opened earlier and can still read the former file.
    const auto locked = platform::open_data_protection(vault);

    EXPECT_THROW(PlaybackSnapshotCache(folder.path(), *locked, clock).save(one_film("B"), "f"),
                 std::system_error);
    EXPECT_EQ(cache.load_fresh("f"), one_film("A").to_bundle());
}

TEST_F(Snapshots, OverlappingSavesAlwaysLeaveAWholeFile)
{
    // Two threads save a long and a short title to the same path. Either may be the one loaded, so
    // the check asks only that a whole snapshot opens.
    const auto save_and_load = [&](std::size_t size) {
        for (int turn = 0; turn < 10; ++turn) {
            cache.save(one_film(std::string(size, 'x')), "f");
            EXPECT_TRUE(cache.load_fresh("f"));
        }
    };
    auto other = std::async(std::launch::async, save_and_load, 50'000);
    save_and_load(1);
    // Waits for the other thread and throws here whatever it threw, which would otherwise go
    // unnoticed.
    other.get();
}

TEST_F(Snapshots, AFingerprintNeverLeadsOutOfTheFolder)
{
    // Nothing usable is left of this fingerprint, so the name falls back to "default". From "../f"
    // the letter remains, which leads to the same file as "f".
    EXPECT_EQ(cache.snapshot_path("../."), folder / "snapshots/default.bin");
    cache.save(one_film("A"), "../f");
    // The file is there but records the fingerprint "../f", so asking for "f" must not open it
    // even though both share the path.
    EXPECT_FALSE(cache.load_fresh("f"));
    EXPECT_TRUE(std::filesystem::exists(path));

    EXPECT_TRUE(cache.remove("../f"));
    EXPECT_FALSE(std::filesystem::exists(path));
    // Removing a file that is already gone also counts as success.
    EXPECT_TRUE(cache.remove("../f"));
}

} // namespace
} // namespace vesko::test
