/*
 * Keeps the links between profile slots and server profiles, with each slot's sync state, in one
 * SQLite file. No connection is held between calls: `connect` opens one for each operation, so
 * what one call leaves for the next is in the file. Operations that check before they write do
 * both in one transaction. The removal counter ties them together: a caller reads it with
 * `removals` before starting work and hands the value back to `link_created` or
 * `refuse_if_removed`, which compare it with the stored count.
 */
#include "vesko_play/services/sync/sync_database.h"

#include "vesko_play/support/crypto.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>
#include <utility>

namespace vesko {
namespace {

constexpr const char* SCHEMA = R"(
    -- The server profile of a slot, and how far its change feed has been read.
    CREATE TABLE IF NOT EXISTS bindings(
        account TEXT, local TEXT, remote TEXT, cursor INTEGER DEFAULT 0, PRIMARY KEY(account, local));
    -- Local edits that the server has not answered, oldest first.
    CREATE TABLE IF NOT EXISTS pending(
        id TEXT PRIMARY KEY, account TEXT, local TEXT, kind TEXT, key TEXT, payload TEXT);
    -- The library as it was last seen, against which edits are found.
    CREATE TABLE IF NOT EXISTS snapshots(account TEXT, local TEXT, payload TEXT, PRIMARY KEY(account, local));
    -- Slots whose queue was once drained.
    CREATE TABLE IF NOT EXISTS imports(account TEXT, local TEXT, PRIMARY KEY(account, local));
    -- Each record as the server last reported it.
    CREATE TABLE IF NOT EXISTS remote_state(
        account TEXT, local TEXT, kind TEXT, key TEXT, payload TEXT, PRIMARY KEY(account, local, kind, key));
    -- Server profiles whose deletion has not been confirmed.
    CREATE TABLE IF NOT EXISTS deleted_profiles(account TEXT, remote TEXT, PRIMARY KEY(account, remote));
    -- Which local stores each source's part of a snapshot was read from.
    CREATE TABLE IF NOT EXISTS snapshot_origins(
        account TEXT, local TEXT, source TEXT, fingerprint TEXT, PRIMARY KEY(account, local, source));
    -- The last change sent for a record, until the feed reports that record.
    CREATE TABLE IF NOT EXISTS sent(
        account TEXT, local TEXT, kind TEXT, key TEXT, payload TEXT, PRIMARY KEY(account, local, kind, key));
    -- How often each slot was removed. It outlives the slot's state, which a removal drops.
    CREATE TABLE IF NOT EXISTS removals(account TEXT, local TEXT, count INTEGER, PRIMARY KEY(account, local)))";

// Cleared together when a slot is removed. `deleted_profiles` and `removals` must stay out of this
// list: the first has to last until the deletion is acknowledged, and a counter that started again
// at zero could match the value held by stale work. The names are pasted into SQL text, since a
// table name cannot be a bound parameter, so they must remain constants.
constexpr std::array SLOT_TABLES{"bindings",     "pending",          "snapshots", "imports",
                                 "remote_state", "snapshot_origins", "sent"};

constexpr std::string_view SELECT_LOCAL = "SELECT local FROM bindings WHERE account=? AND remote=?";
constexpr std::string_view SELECT_REMOTE = "SELECT remote FROM bindings WHERE account=? AND local=?";
constexpr std::string_view SELECT_REMOVALS = "SELECT count FROM removals WHERE account=? AND local=?";

// A slot without a row was never removed and counts as 0, so work decided on at 0 matches it.
std::int64_t removals_of(sqlite::Database& database, std::string_view account, std::string_view local)
{
    auto row = database.query(SELECT_REMOVALS, account, local);
    return row.next() ? row.integer(0) : 0;
}

} // namespace

SyncDatabase::SyncDatabase(std::filesystem::path file) : path_(std::move(file))
{
    // The connection is dropped at once; opening it creates the file and tables, or throws here
    // rather than at the first operation.
    connect();
}

// The tables are made at each connection: a damaged file may have been replaced by an empty one meanwhile.
sqlite::Database SyncDatabase::connect() const
{
    sqlite::Database database(path_, {.journal = sqlite::Journal::DurableWriteAhead});
    // `IF NOT EXISTS` leaves an existing table as it is, so a column changed in the script does
    // not reach files that already have that table.
    database.execute_script(SCHEMA);
    return database;
}

bool SyncDatabase::link_imported(std::string_view account, std::string_view local,
                                 std::string_view remote) const
{
    if (!crypto::is_canonical_uuid(remote)) {
        return false;
    }
    sqlite::Database database = connect();
    sqlite::Transaction transaction(database);
    // The primary key covers only the slot's side, so the server profile's side is checked here,
    // in the same transaction as the insert. A repeated link of the same pair gives true; a
    // profile held by another slot gives false. Neither writes anything.
    if (const std::optional<std::string> linked = database.query_text(SELECT_LOCAL, account, remote)) {
        return linked == local;
    }
    // A slot that already has a link keeps it: the key conflict is ignored, no row is inserted and
    // the result is false. A new link starts with the default cursor 0.
    const int inserted = database.execute(
        "INSERT OR IGNORE INTO bindings(account, local, remote) VALUES(?, ?, ?)", account, local, remote);
    transaction.commit();
    return inserted == 1;
}

bool SyncDatabase::is_remote_linked(std::string_view account, std::string_view remote) const
{
    return linked_local(account, remote).has_value();
}

std::optional<std::string> SyncDatabase::linked_local(std::string_view account, std::string_view remote) const
{
    return connect().query_text(SELECT_LOCAL, account, remote);
}

std::optional<std::string> SyncDatabase::remote_for_local(std::string_view account,
                                                          std::string_view local) const
{
    return connect().query_text(SELECT_REMOTE, account, local);
}

bool SyncDatabase::link_created(std::string_view account, std::string_view local, std::string_view remote,
                                std::int64_t removals) const
{
    sqlite::Database database = connect();
    sqlite::Transaction transaction(database);
    // Say the work began at count 2 and the slot was removed while the server made the profile:
    // the count is now 3, so the new profile is queued for deletion instead of being linked. That
    // row must be committed, or nothing would remember the profile.
    if (removals_of(database, account, local) != removals) {
        database.execute("INSERT OR IGNORE INTO deleted_profiles VALUES(?, ?)", account, remote);
        transaction.commit();
        return false;
    }
    database.execute("INSERT OR IGNORE INTO bindings(account, local, remote) VALUES(?, ?, ?)", account, local,
                     remote);
    transaction.commit();
    return true;
}

bool SyncDatabase::queue_profile_deletion(std::string_view account, std::string_view local,
                                          const std::function<bool()>& and_then) const
{
    sqlite::Database database = connect();
    sqlite::Transaction transaction(database);
    // Read before the loop below, which deletes the row that holds it.
    const std::optional<std::string> remote = database.query_text(SELECT_REMOTE, account, local);
    if (remote) {
        database.execute("INSERT OR IGNORE INTO deleted_profiles VALUES(?, ?)", account, remote);
    }
    for (const char* table : SLOT_TABLES) {
        database.execute(fmt::format("DELETE FROM {} WHERE account=? AND local=?", table), account, local);
    }
    // The first removal inserts 1 and later ones add 1. This happens for an unlinked slot too, so
    // that work under way to create its profile is also turned away.
    database.execute("INSERT INTO removals VALUES(?, ?, 1) ON CONFLICT DO UPDATE SET count = count + 1",
                     account, local);
    // Called last, once every statement has succeeded and while the transaction is still open, so
    // a false result undoes the deletions, the queued profile and the new count alike.
    if (and_then && !and_then()) {
        return false; // rolled back
    }
    transaction.commit();
    return remote.has_value();
}

std::int64_t SyncDatabase::removals(std::string_view account, std::string_view local) const
{
    sqlite::Database database = connect();
    return removals_of(database, account, local);
}

void SyncDatabase::refuse_if_removed(sqlite::Database& database, std::string_view account,
                                     std::string_view local, std::int64_t removals)
{
    // The check uses the caller's connection, so that it belongs to the same transaction as the
    // writes that it guards.
    if (removals_of(database, account, local) != removals) {
        throw std::invalid_argument("Profile removed during its sync");
    }
}

std::vector<std::string> SyncDatabase::pending_profile_deletions(std::string_view account) const
{
    sqlite::Database database = connect();
    std::vector<std::string> remotes;
    for (auto row = database.query("SELECT remote FROM deleted_profiles WHERE account=?", account);
         row.next();) {
        remotes.push_back(row.text(0));
    }
    return remotes;
}

void SyncDatabase::acknowledge_profile_deletion(std::string_view account, std::string_view remote) const
{
    // A profile that is no longer listed matches no row, so a repeated acknowledgement changes
    // nothing.
    connect().execute("DELETE FROM deleted_profiles WHERE account=? AND remote=?", account, remote);
}

} // namespace vesko
