#include "testing/damaged_database.h"
#include "testing/temp_dir.h"

#include "vesko_play/support/files.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/sqlite.h"
#include "vesko_play/support/system_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <latch>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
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
    std::ofstream(folder / "plain") << "a file";
    std::filesystem::create_directory(folder / "folder.db");

    EXPECT_THROW(Database(folder / "plain/below.db"), DatabaseError);
    EXPECT_THROW(Database(folder / "folder.db").execute("CREATE TABLE t(a)"), DatabaseError);
    EXPECT_THAT(test::damaged_copies(folder / "folder.db"), testing::IsEmpty());
}

/// A table of several pages.
void fill_table(const std::filesystem::path& file)
{
    Database database(file);
    database.execute("CREATE TABLE t(v TEXT)");
    Transaction transaction(database);
    for (int row = 0; row < 200; ++row) {
        database.execute("INSERT INTO t VALUES(?)", std::string(100, static_cast<char>('a' + row % 26)));
    }
    transaction.commit();
}

void read_table(Database& database)
{
    try {
        static_cast<void>(database.query_text("SELECT sum(length(v)) FROM t"));
    } catch (const DatabaseError&) { // damaged, or gone from the new file
    }
}

using system_calls::UnknownIdentities;

/// Stands, while it lives, for a file system that cannot tell its files apart: through their paths alone, or
/// through the files held open too.
class Unknowing {
public:
    explicit Unknowing(UnknownIdentities which) { system_calls::make_identities_unknown(which); }
    ~Unknowing() { system_calls::make_identities_unknown(UnknownIdentities::None); }
    Unknowing(const Unknowing&) = delete;
    Unknowing& operator=(const Unknowing&) = delete;
};

std::string name_of(UnknownIdentities unknown)
{
    switch (unknown) {
    case UnknownIdentities::None:
        return "";
    case UnknownIdentities::OfPaths:
        return "WherePathsCannotBeTold";
    case UnknownIdentities::OfPathsAndHeldFiles:
        return "WhereNoFileCanBeTold";
    }
    return "";
}

class DamagedDatabase : public testing::TestWithParam<std::tuple<Damage, UnknownIdentities>> {
protected:
    void SetUp() override { fill_table(file); }

    const TempDir folder;
    const std::filesystem::path file = folder / "store.db";
};

TEST_P(DamagedDatabase, IsKeptAsideOnceAndANewOneTakesItsPlace)
{
    const std::string damaged = damage(file, std::get<Damage>(GetParam()));
    const Unknowing unknowing(std::get<UnknownIdentities>(GetParam()));
    attach_log_file("vesko_play.support.sqlite", {.path = folder / "log"});
    {
        // Two connections hold the file when the damage shows.
        std::optional<Database> first(std::in_place, file);
        Database second(file);
        read_table(*first);
        first.reset();
        read_table(second);
    }
    detach_log_file("vesko_play.support.sqlite");

    const auto copies = damaged_copies(file);
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(files::read(copies[0]), damaged);
    const std::string log = files::read(folder / "log");
    EXPECT_EQ(std::ranges::count(log, '\n'), 1) << log;
    EXPECT_THAT(log, testing::HasSubstr(file.filename().string()));

    Database fresh(file);
    EXPECT_EQ(fresh.query_text("SELECT count(*) FROM sqlite_schema WHERE name = 't'"), "0");
    fresh.execute("CREATE TABLE t(v TEXT)");
    fresh.execute("INSERT INTO t VALUES('novo')");
    EXPECT_EQ(Database(file).query_text("SELECT v FROM t"), "novo");
    EXPECT_EQ(damaged_copies(file).size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, DamagedDatabase,
                         testing::Combine(testing::Values(Damage::Garbage, Damage::TablePages,
                                                          Damage::CutShort),
                                          testing::Values(UnknownIdentities::None, UnknownIdentities::OfPaths,
                                                          UnknownIdentities::OfPathsAndHeldFiles)),
                         [](const auto& param_info) {
                             return std::string(name_of(std::get<Damage>(param_info.param)))
                                    + name_of(std::get<UnknownIdentities>(param_info.param));
                         });

TEST_F(DamagedDatabase, ABusyDatabaseIsNoDamage)
{
    Database writer(file);
    Transaction holding(writer);
    writer.execute("INSERT INTO t VALUES('pendente')");

    Database waiting(file, {.busy_timeout = std::chrono::milliseconds(20)});
    EXPECT_THROW(waiting.execute("INSERT INTO t VALUES('outro')"), DatabaseError);
    EXPECT_THROW([&] { Transaction transaction(waiting); }(), DatabaseError);

    holding.commit();
    EXPECT_THAT(damaged_copies(file), testing::IsEmpty());
    EXPECT_EQ(Database(file).query_text("SELECT count(*) FROM t"), "201");
}

/// When another process that shares the file, having found the same damage, has kept it aside and begun a
/// new one in its place.
struct Replacement {
    std::string name;
    bool before_the_damage_showed = false;
    bool open_here_too = false; ///< the new file, by a connection of this process that closes last
    /// The damage shows to another connection, which closes while the damaged file is still at its path; the
    /// one that closes last never fails.
    bool met_by_another = false;
    /// The new file is replaced once more while a connection of this process has it open, and that one
    /// closes last, after the one that met the damage.
    bool replaced_again = false;
};

void PrintTo(const Replacement& replacement, std::ostream* out)
{
    *out << replacement.name;
}

class DamagedInTwoProcesses : public testing::TestWithParam<std::tuple<Replacement, UnknownIdentities>> {
protected:
    void SetUp() override
    {
        fill_table(file);
        damaged = damage(file, Damage::TablePages);
        for (const char* other : {"other", "another"}) {
            Database fresh(folder / other / "store.db");
            fresh.execute("CREATE TABLE t(v TEXT)");
            fresh.execute("INSERT INTO t VALUES('novo')");
        }
    }

    /// What the other process does as it sets the damaged file aside.
    void replace() const
    {
        const std::filesystem::path aside = folder / "store.db.damaged-20240102-030405";
        std::filesystem::rename(file, aside);
        for (const char* suffix : {"-wal", "-shm"}) {
            std::error_code absent;
            std::filesystem::rename(file.string() + suffix, aside.string() + suffix, absent);
        }
        std::filesystem::rename(folder / "other/store.db", file);
    }

    /// And what it does as it puts another new file in place of the first.
    void replace_again() const
    {
        std::filesystem::rename(file, folder / "store.db.former");
        std::filesystem::rename(folder / "another/store.db", file);
    }

    const TempDir folder;
    const std::filesystem::path file = folder / "store.db";
    std::string damaged;
};

TEST_P(DamagedInTwoProcesses, OnlyTheDamagedFileIsKeptAsideAndTheNewOneStaysWithWhatItHolds)
{
    const Replacement& replacement = std::get<Replacement>(GetParam());
    const Unknowing unknowing(std::get<UnknownIdentities>(GetParam()));
    {
        std::optional<Database> here(std::in_place, file);
        std::optional<Database> newer;
        if (replacement.before_the_damage_showed) {
            replace();
        }
        if (replacement.met_by_another) {
            Database another(file);
            read_table(another);
        } else {
            read_table(*here);
        }
        if (!replacement.before_the_damage_showed) {
            replace();
        }
        if (replacement.open_here_too || replacement.replaced_again) {
            newer.emplace(file);
            EXPECT_EQ(newer->query_text("SELECT group_concat(v) FROM t"), "novo");
        }
        if (replacement.replaced_again) {
            replace_again();
            here.reset();
        }
    }

    EXPECT_EQ(Database(file).query_text("SELECT group_concat(v) FROM t"), "novo");
    const auto copies = damaged_copies(file);
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(files::read(copies[0]), damaged);
}

// Where the files held open cannot be told either, SQLite still tells a connection that its own has left the
// path.
INSTANTIATE_TEST_SUITE_P(
    Sqlite, DamagedInTwoProcesses,
    testing::Combine(
        testing::Values(Replacement{"AfterTheDamageShowed"}, Replacement{"BeforeTheDamageShowed", true},
                        Replacement{"AndTheNewFileIsOpenHereToo", false, true},
                        Replacement{.name = "AfterTheOneThatMetTheDamageClosed", .met_by_another = true},
                        Replacement{.name = "AndAgainWhileTheLastToCloseHadTheFirstNewOne",
                                    .replaced_again = true}),
        testing::Values(UnknownIdentities::None, UnknownIdentities::OfPaths,
                        UnknownIdentities::OfPathsAndHeldFiles)),
    [](const auto& param_info) {
        return std::get<Replacement>(param_info.param).name
               + name_of(std::get<UnknownIdentities>(param_info.param));
    });

TEST(Sqlite, ADamagedFileThatCannotBeMovedAsideIsKeptAndLoggedOnce)
{
    for (const UnknownIdentities unknown :
         {UnknownIdentities::None, UnknownIdentities::OfPathsAndHeldFiles}) {
        SCOPED_TRACE(name_of(unknown));
        const TempDir folder;
        fill_table(folder / "store.db");
        const std::string damaged = damage(folder / "store.db", Damage::TablePages);
        // Long enough a name that the one it would be kept under is too long for the system.
        const std::filesystem::path file = folder / (std::string(240, 'n') + ".db");
        std::filesystem::rename(folder / "store.db", file);

        const Unknowing unknowing(unknown);
        attach_log_file("vesko_play.support.sqlite", {.path = folder / "log"});
        for (int operation = 0; operation < 3; ++operation) {
            Database database(file);
            read_table(database);
        }
        detach_log_file("vesko_play.support.sqlite");

        EXPECT_EQ(files::read(file), damaged);
        EXPECT_THAT(damaged_copies(file), testing::IsEmpty());
        const std::string log = files::read(folder / "log");
        EXPECT_EQ(std::ranges::count(log, '\n'), 1) << log;
        EXPECT_THAT(log, testing::HasSubstr("não pôde ser posto de lado"));
    }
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
