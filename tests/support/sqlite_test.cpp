#include "testing/temp_dir.h"

#include "vesko_play/support/sqlite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vesko::test {
namespace {

using sqlite::Database;
using sqlite::DatabaseError;
using sqlite::Transaction;

TEST(Sqlite, ValuesComeBackAsTheyWereBound)
{
    const TempDir folder;
    Database database(folder / "new/deeper/values.db");
    const std::int64_t nanoseconds = 1'700'000'000'123'456'789;
    const std::string bytes("\0\xff'", 3);

    database.execute("CREATE TABLE t(a, b, c, d, e, f)");
    EXPECT_EQ(database.execute("INSERT INTO t VALUES(?,?,?,?,?,?)", nanoseconds, 0.5, "Ação'; --",
                               sqlite::Blob{bytes}, std::string_view(), std::optional<int>()),
              1);

    auto row = database.query("SELECT *, typeof(d) FROM t WHERE b=?", 0.5);
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.integer(0), nanoseconds);
    EXPECT_EQ(row.real(1), 0.5);
    EXPECT_EQ(row.text(2), "Ação'; --");
    EXPECT_EQ(row.text(3), bytes);
    EXPECT_EQ(row.optional_text(4), "");
    EXPECT_EQ(row.optional_text(5), std::nullopt);
    EXPECT_EQ(row.text(6), "blob");
    EXPECT_FALSE(row.next());
}

TEST(Sqlite, AFailureInsideATransactionTakesBackItsWrites)
{
    const TempDir folder;
    Database database(folder / "t.db");
    database.execute("CREATE TABLE t(name TEXT PRIMARY KEY)");

    const auto insert_twice = [&] {
        Transaction transaction(database);
        database.execute("INSERT INTO t VALUES(?)", "a");
        database.execute("INSERT INTO t VALUES(?)", "a");
        transaction.commit();
    };

    EXPECT_THROW(insert_twice(), DatabaseError);
    EXPECT_EQ(database.query_text("SELECT name FROM t"), std::nullopt);
}

TEST(Sqlite, AnUnusableFileOrFolderIsADatabaseError)
{
    const TempDir folder;
    std::ofstream(folder / "plain") << std::string(200, 'x');

    EXPECT_THROW(Database(folder / "plain"), DatabaseError);
    EXPECT_THROW(Database(folder / "plain/below.db"), DatabaseError);
}

TEST(Sqlite, ThreadsCanCreateAndUpgradeOneFileAtOnceWithoutLosingAWrite)
{
    constexpr int THREADS = 6;
    const TempDir folder;
    for (int round = 0; round < 10; ++round) {
        const auto file = folder / std::to_string(round) / "shared.db";
        std::latch start(THREADS);
        const auto count_self = [&] {
            start.arrive_and_wait();
            Database database(file, {.busy_timeout = std::chrono::seconds(60)});
            database.execute("CREATE TABLE IF NOT EXISTS t(id INTEGER PRIMARY KEY)");
            database.add_missing_column("t", "total", "INTEGER");
            Transaction transaction(database);
            const int total = std::stoi(database.query_text("SELECT total FROM t").value_or("0"));
            database.execute("INSERT OR REPLACE INTO t VALUES(1, ?)", total + 1);
            transaction.commit();
        };

        std::vector<std::jthread> threads;
        for (int index = 0; index < THREADS; ++index) {
            threads.emplace_back([&] { EXPECT_NO_THROW(count_self()); });
        }
        threads.clear();

        Database database(file);
        EXPECT_EQ(database.query_text("SELECT total FROM t"), std::to_string(THREADS));
        EXPECT_EQ(database.query_text("PRAGMA journal_mode"), "wal");
    }
}

} // namespace
} // namespace vesko::test
