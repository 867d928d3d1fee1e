/*
 * Pins down how viewing positions are keyed, kept per source in a database file, and turned into
 * what a card shows. The key tests parse small JSON items and compare the resulting text, and the
 * card test works on records held in memory. The fixture's tests go through a store in a temporary
 * folder with a clock that moves only when told to, so update times are exact and whole records
 * can be compared. The tests of moves first take a snapshot of the records, because a move has to
 * carry each one over unchanged.
 */
#include "testing/fake_clock.h"
#include "testing/temp_dir.h"

#include "vesko_play/services/catalog/item_json.h"
#include "vesko_play/services/library/watch_progress.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/support/crypto.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/sqlite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <thread>
#include <vector>

namespace vesko::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;

TEST(ProgressKeys, AFilmIsKeyedByItsIdentifiersElseByADigest)
{
    // Films are parsed from JSON rather than filled in field by field, so that numeric identifiers
    // and absent fields are converted as part of the test.
    const auto key = [](const char* film) { return movie_progress_key(item_from_json(Json::parse(film))); };

    EXPECT_EQ(key(R"({"id": "movie-a", "providerId": "7"})"), "movie:movie-a");
    // An empty id counts as absent and gives way to providerId, whose JSON number becomes text.
    EXPECT_EQ(key(R"({"id": "", "providerId": 123})"), "movie:123");
    // The digested text keeps a bar for each of its two empty last places. Any change to this text
    // or to the cut at 24 digits gives the film another key, under which its saved position is not
    // found.
    EXPECT_EQ(key(R"({"name": "Exemplo", "year": 2021})"),
              "movie:" + crypto::sha256_hex("Exemplo|2021||").substr(0, 24));
}

TEST(ProgressKeys, ASpecialDoesNotShareItsKeyWithTheFirstEpisode)
{
    // A season or number falls back to 1 only when absent or unusable, as "x" and "inf" are; a
    // plain 0 is kept, which keeps s0:e1 apart from s1:e1. In the sixth row season 0 does give way
    // to seasonNumber 3, and "2.9" is cut to 2.
    const std::vector<std::pair<const char*, const char*>> cases{
        {R"({"id": "ep-1", "season": 2})", "episode:dark:ep-1"},
        {R"({"season": 2, "number": 5})", "episode:dark:s2:e5"},
        {R"({})", "episode:dark:s1:e1"},
        {R"({"season": 0, "number": 1})", "episode:dark:s0:e1"},
        {R"({"season": 1, "number": 0})", "episode:dark:s1:e0"},
        {R"({"season": 0, "seasonNumber": 3, "episodeNumber": "2.9"})", "episode:dark:s3:e2"},
        {R"({"seasonNumber": "x", "episodeNumber": "inf"})", "episode:dark:s1:e1"},
    };
    const SeriesItem series{.id = "dark"};
    for (const auto& [episode, expected] : cases) {
        const std::string key = episode_progress_key(series, episode_from_json(Json::parse(episode)));
        EXPECT_EQ(key, expected) << episode;
        EXPECT_EQ(series_of_progress_key(key), "dark");
    }
    // A key that stops after the series names none, and neither does a film's key, even with as
    // many colons as an episode's.
    EXPECT_EQ(series_of_progress_key("episode:dark"), std::nullopt);
    EXPECT_EQ(series_of_progress_key("movie:a:b:c"), std::nullopt);
}

TEST(ApplyProgress, ACardShowsItsRecordAndNothingWithoutOne)
{
    const ProgressRecords records{{"half", {.position_ms = 500, .duration_ms = 1000}},
                                  {"no duration", {.position_ms = 1000}},
                                  {"beyond", {.position_ms = 2000, .duration_ms = 1000}},
                                  {"watched", {.position_ms = 1, .duration_ms = 1000, .completed = true}}};

    // The first argument is a length in seconds, used only when the record has no duration: 4
    // becomes 4000 ms, and 1000 / 4000 gives 0.25. A position of 2000 in 1000 is shown as it is
    // but its fraction stops at 1.0, and a completed title is full even at 1 ms.
    EXPECT_EQ(apply_progress(4, "half", records), (CardProgress{500, 1000, 0.5, false}));
    EXPECT_EQ(apply_progress(4, "no duration", records), (CardProgress{1000, 4000, 0.25, false}));
    EXPECT_EQ(apply_progress(4, "beyond", records), (CardProgress{2000, 1000, 1.0, false}));
    EXPECT_EQ(apply_progress(4, "watched", records), (CardProgress{1, 1000, 1.0, true}));
    EXPECT_EQ(apply_progress(5400, "none", records), (CardProgress{0, 5'400'000, 0.0, false}));
    EXPECT_EQ(apply_progress(0, "none", records), CardProgress{});
}

class WatchProgressStoreTest : public testing::Test {
protected:
    // A missing key makes at() throw, so the test fails instead of comparing against an empty
    // record.
    ProgressRecord stored(const std::string& key) const { return store.load_source("a").at(key); }

    // The order of these members matters: the path is built from the folder, and the store from
    // the path and the clock. They are destroyed in reverse, so the store goes before what it was
    // given.
    TempDir folder;
    std::filesystem::path file = folder / "data" / WatchProgressStore::FILE_NAME;
    FakeClock clock;
    WatchProgressStore store{file, clock};
};

TEST_F(WatchProgressStoreTest, SourcesAreKeptApartAndSurviveARestart)
{
    // Source and key are trimmed, and the negative position is raised: the record expected below
    // gives no position and so has the default one.
    store.save(" a ", " movie:1 ", -5, 1000, false);
    store.save("a", "movie:2", 1, 1000, false);
    store.save("b", "movie:2", 2, 1000, false);
    store.save("c", "movie:2", 3, 1000, false);
    store.remove("a", "movie:2");
    store.clear_source("c");

    // A second store on the same file can only know what the first one wrote to it.
    const WatchProgressStore reopened(file, clock);
    EXPECT_EQ(reopened.load_source("a"),
              (ProgressRecords{{"movie:1", {.duration_ms = 1000, .updated_at = clock.unix_nanoseconds()}}}));
    EXPECT_THAT(reopened.load_source("b"), ElementsAre(Key("movie:2")));
    EXPECT_THAT(reopened.load_source("c"), IsEmpty());
}

TEST_F(WatchProgressStoreTest, AWatchedTitleStaysWatchedUntilItIsRestarted)
{
    struct Step {
        bool completed, restart, then_completed, then_restart;
    };
    std::int64_t position = 0;
    // Completion holds through a plain save, a restart clears it, the restart mark then holds
    // through a plain save too, and a new completion clears that. The position grows by one each
    // time, so a save that was dropped would show even where the flags stay the same.
    for (const Step step :
         {Step{true, false, true, false}, Step{false, false, true, false}, Step{false, true, false, true},
          Step{false, false, false, true}, Step{true, false, true, false}}) {
        store.save("a", "k", ++position, 1000, step.completed, step.restart);
        EXPECT_EQ(stored("k"), (ProgressRecord{position, 1000, step.then_completed, step.then_restart,
                                               clock.unix_nanoseconds()}))
            << "save " << position;
    }
}

TEST_F(WatchProgressStoreTest, SyncedValuesReplaceCompletionReplayAndTime)
{
    store.save("a", "watched", 900, 1000, true);
    store.save("a", "replaying", 1, 1000, false, true);
    store.save("a", "removed", 1, 1000, false);
    // A plain save with completed false would leave "watched" completed. These values must go in
    // as they are, with time 0 in place of the clock's, and a key without a value is deleted.
    const ProgressRecord remote{.position_ms = 5, .duration_ms = 10, .updated_at = 0};

    store.save_synced("a", {{"watched", remote}, {"replaying", remote}, {"removed", std::nullopt}});

    EXPECT_EQ(store.load_source("a"), (ProgressRecords{{"watched", remote}, {"replaying", remote}}));
}

TEST_F(WatchProgressStoreTest, AMovedEntryTakesItsNewKeyAndAMoveOntoAHeldKeyLeavesBoth)
{
    std::int64_t position = 0;
    for (const char* key :
         {"older-former", "newer-present", "older-present", "newer-former", "alone-former"}) {
        // The fourth and fifth entries carry a restart and a completion, so a move that dropped
        // either flag would show. The clock moves on between saves to make the ages in the names
        // true.
        ++position;
        store.save("a", key, position, 1000, position == 5, position == 4);
        clock.advance(std::chrono::seconds(1));
    }
    const ProgressRecords before = store.load_source("a");

    // An older entry is sent onto a newer one and a newer onto an older, and both are refused. A
    // key without a record creates nothing at its target.
    store.move("a", {{"older-former", "newer-present"},
                     {"newer-former", "older-present"},
                     {"alone-former", "alone-present"},
                     {"absent", "kept"}});

    // Merging two would lose one, whichever were the newer.
    EXPECT_EQ(store.load_source("a"), (ProgressRecords{{"alone-present", before.at("alone-former")},
                                                       {"newer-former", before.at("newer-former")},
                                                       {"newer-present", before.at("newer-present")},
                                                       {"older-former", before.at("older-former")},
                                                       {"older-present", before.at("older-present")}}));
}

TEST_F(WatchProgressStoreTest, EntriesThatTradeKeysOrFollowOneAnotherMoveTogether)
{
    for (const char* key : {"a", "b", "c", "d", "e", "g"}) {
        // The position is the letter's character code, 97 for "a", so every record can be told
        // from the others after the moves.
        store.save("s", key, key[0], 1000, false, key[0] == 'b');
        clock.advance(std::chrono::seconds(1));
    }
    const ProgressRecords before = store.load_source("s");

    // Targets are judged by what is left once the whole set has moved. Taken one by one, "a" would
    // find "b" still held, and "c" would find "d" held although "d" is leaving for "f".
    const auto made = store.move("s", {{"a", "b"}, {"b", "a"}, {"c", "d"}, {"d", "f"}, {"e", "g"}});

    // "g" stays, so "e" would merge with it: both stay, and the swap and the chain are made.
    EXPECT_EQ(made, (std::map<std::string, std::string>{{"a", "b"}, {"b", "a"}, {"c", "d"}, {"d", "f"}}));
    EXPECT_EQ(store.load_source("s"), (ProgressRecords{{"a", before.at("b")},
                                                       {"b", before.at("a")},
                                                       {"d", before.at("c")},
                                                       {"e", before.at("e")},
                                                       {"f", before.at("d")},
                                                       {"g", before.at("g")}}));
}

TEST_F(WatchProgressStoreTest, BlankArgumentsCreateNothing)
{
    store.save(" ", "k", 1, 2, false);
    store.save("a", "", 1, 2, false);
    EXPECT_THAT(store.load_source(""), IsEmpty());
    // Neither the refused saves nor the load may create the data folder, which the fixture leaves
    // unmade.
    EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
}

TEST_F(WatchProgressStoreTest, AFileOfAnEarlierVersionIsUpgraded)
{
    // This table has no column for restarts. Its row has to read back with restart false and its
    // own time 77, and the save that follows shows that the table can now hold the mark.
    sqlite::Database(file).execute_script(R"(
        CREATE TABLE watch_progress(source_fingerprint TEXT, content_key TEXT, position_ms INTEGER,
            duration_ms INTEGER, completed INTEGER, updated_at INTEGER, PRIMARY KEY(source_fingerprint, content_key));
        INSERT INTO watch_progress VALUES('a', 'k', 5, 10, 1, 77))");

    EXPECT_EQ(stored("k"), (ProgressRecord{5, 10, true, false, 77}));
    store.save("a", "k", 1, 10, false, true);
    EXPECT_TRUE(stored("k").restart);
}

TEST_F(WatchProgressStoreTest, AnUnusableFileLoadsAsEmptyButFailsAReadOrAWrite)
{
    // A folder in the file's place cannot be opened as a database. load_source hides that behind
    // an empty result, so a caller that must tell "nothing stored" from "not readable" needs
    // read_source.
    std::filesystem::create_directories(file);

    EXPECT_THAT(store.load_source("a"), IsEmpty());
    EXPECT_THROW(store.read_source("a"), sqlite::DatabaseError);
    EXPECT_THROW(store.save("a", "k", 1, 2, false), sqlite::DatabaseError);
}

TEST_F(WatchProgressStoreTest, ConcurrentWritersLoseNothing)
{
    std::vector<std::jthread> writers;
    for (int writer = 0; writer < 4; ++writer) {
        writers.emplace_back([&, writer] {
            for (int title = 0; title < 10; ++title) {
                // The keys run from 0 to 39 without a repeat, so a single lost write lowers the
                // count.
                store.save("a", std::to_string(writer * 10 + title), 1, 2, false);
            }
        });
    }
    // Destroying a jthread joins it, so every save has ended before the records are counted.
    writers.clear();

    EXPECT_EQ(store.load_source("a").size(), 40U);
}

} // namespace
} // namespace vesko::test
