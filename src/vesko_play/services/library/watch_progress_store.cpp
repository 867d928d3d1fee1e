/*
 * Keeps playback progress in one SQLite table, with one row for each pair of source and key.
 * Operations return early on blank input, then take the library's lock or write scope, and only
 * then open a connection of their own through connect, which also brings the table up to date.
 * That scope is declared before the connection, so it outlasts it. Playback, synchronisation and
 * renamed keys each have their own statement, because they differ in what may overwrite a row.
 */
#include "vesko_play/services/library/watch_progress_store.h"

#include "vesko_play/services/library/library_lock.h"
#include "vesko_play/support/sqlite.h"
#include "vesko_play/support/text.h"

#include <utility>

namespace vesko {
namespace {

// The replay_intent column is not listed here: connect adds it as the seventh and last. The
// inserts name no columns and count on exactly this order.
constexpr const char* SCHEMA = R"(
    CREATE TABLE IF NOT EXISTS watch_progress (
        source_fingerprint TEXT NOT NULL,
        content_key TEXT NOT NULL,
        position_ms INTEGER NOT NULL DEFAULT 0,
        duration_ms INTEGER NOT NULL DEFAULT 0,
        completed INTEGER NOT NULL DEFAULT 0,
        updated_at INTEGER NOT NULL,
        PRIMARY KEY (source_fingerprint, content_key)))";

// The order by key lets read_source append each record at the end of its map.
constexpr std::string_view SELECT_SOURCE = R"(
    SELECT content_key, max(0, position_ms), max(0, duration_ms), completed, replay_intent, max(0, updated_at)
    FROM watch_progress WHERE source_fingerprint = ? ORDER BY content_key)";

// Bare column names mean the stored row, excluded the new values. A watched row (completed 1)
// saved with completed 0 stays 1 through max(1, 0). With restart set it becomes 0 and
// replay_intent 1; later saves without restart keep that 1 through max(1, 0), until one with
// completed 1 sets completed to 1 and replay_intent to 0.
constexpr std::string_view SAVE_PLAYED = R"(
    INSERT INTO watch_progress VALUES (?, ?, max(0, ?), max(0, ?), ?, ?, ?)
    ON CONFLICT (source_fingerprint, content_key) DO UPDATE SET
        position_ms = excluded.position_ms,
        duration_ms = excluded.duration_ms,
        completed = iif(excluded.replay_intent, excluded.completed, max(completed, excluded.completed)),
        updated_at = excluded.updated_at,
        replay_intent = iif(excluded.completed, 0, max(replay_intent, excluded.replay_intent)))";

// Replaces the whole row, so unlike SAVE_PLAYED it can turn a watched title back into an unwatched
// one. The closing 0 clears replay_intent.
constexpr std::string_view SAVE_SYNCED =
    "INSERT OR REPLACE INTO watch_progress VALUES (?, ?, max(0, ?), max(0, ?), ?, ?, 0)";

// Bound in the order present key, source, former key. The entry keeps its time, and no row is
// inserted when the former key has none or the present key is taken.
constexpr std::string_view MOVE = R"(
    INSERT INTO watch_progress
    SELECT source_fingerprint, ?, position_ms, duration_ms, completed, updated_at, replay_intent
    FROM watch_progress WHERE source_fingerprint = ? AND content_key = ?
    ON CONFLICT (source_fingerprint, content_key) DO NOTHING)";

constexpr std::string_view REMOVE =
    "DELETE FROM watch_progress WHERE source_fingerprint = ? AND content_key = ?";

// Runs at each opening, so both steps must do no harm when repeated. Callers hold their lock or
// write scope already, as this may change the file.
sqlite::Database connect(const std::filesystem::path& file)
{
    sqlite::Database database(file);
    database.execute_script(SCHEMA);
    database.add_missing_column("watch_progress", "replay_intent", "INTEGER NOT NULL DEFAULT 0");
    return database;
}

} // namespace

WatchProgressStore::WatchProgressStore(std::filesystem::path file, const Clock& clock)
    : path_(std::move(file)), clock_(clock)
{}

ProgressRecords WatchProgressStore::load_source(std::string_view source_fingerprint) const
{
    try {
        return read_source(source_fingerprint);
    } catch (const sqlite::DatabaseError&) {
        return {};
    }
}

ProgressRecords WatchProgressStore::read_source(std::string_view source_fingerprint) const
{
    if (text::is_blank(source_fingerprint)) {
        return {};
    }
    const std::scoped_lock lock(LIBRARY_LOCK);
    sqlite::Database database = connect(path_);
    ProgressRecords records;
    for (auto row = database.query(SELECT_SOURCE, text::trim(source_fingerprint)); row.next();) {
        const bool completed = row.integer(3) != 0;
        // A first insert may store both completed and replay_intent, since only the conflict
        // branch of SAVE_PLAYED clears the latter. So restart is reported for unfinished titles
        // alone.
        records.emplace_hint(records.end(), row.text(0),
                             ProgressRecord{.position_ms = row.integer(1),
                                            .duration_ms = row.integer(2),
                                            .completed = completed,
                                            .restart = row.integer(4) != 0 && !completed,
                                            .updated_at = row.integer(5)});
    }
    return records;
}

std::int64_t WatchProgressStore::save(std::string_view source_fingerprint, std::string_view content_key,
                                      std::int64_t position_ms, std::int64_t duration_ms, bool completed,
                                      bool restart) const
{
    if (text::is_blank(source_fingerprint) || text::is_blank(content_key)) {
        return 0;
    }
    // Taken before the write scope opens, so that a wait there does not shift the stamp. The
    // caller gets the very value that is stored.
    const std::int64_t now = clock_.unix_nanoseconds();
    const LibraryWrite writing;
    connect(path_).execute(SAVE_PLAYED, text::trim(source_fingerprint), text::trim(content_key), position_ms,
                           duration_ms, completed, now, restart);
    return now;
}

void WatchProgressStore::save_synced(std::string_view source_fingerprint, const SyncedProgress& entries) const
{
    const std::string_view source = text::trim(source_fingerprint);
    if (source.empty() || entries.empty()) {
        return;
    }
    const LibraryWrite writing;
    sqlite::Database database = connect(path_);
    // Entries count only once commit is reached; a throw halfway leaves the table as it was. The
    // two statements are prepared once and bound anew for each entry.
    sqlite::Transaction transaction(database);
    sqlite::Statement save = database.prepare(SAVE_SYNCED);
    sqlite::Statement remove = database.prepare(REMOVE);
    for (const auto& [key, record] : entries) {
        if (record) {
            save.bind(source, key, record->position_ms, record->duration_ms, record->completed,
                      record->updated_at)
                .run();
        } else {
            remove.bind(source, key).run();
        }
    }
    transaction.commit();
}

std::map<std::string, std::string>
WatchProgressStore::move(std::string_view source_fingerprint,
                         const std::map<std::string, std::string>& moves) const
{
    const std::string_view source = text::trim(source_fingerprint);
    std::map<std::string, std::string> made;
    if (source.empty() || moves.empty()) {
        return made;
    }
    const LibraryMove moving;
    sqlite::Database database = connect(path_);
    sqlite::Transaction transaction(database);
    sqlite::Statement copy = database.prepare(MOVE);
    sqlite::Statement remove = database.prepare(REMOVE);
    // Moves are made in the order of their former keys, each seeing the ones before it. With a to
    // b and b to c, and entries under both a and b, a finds b taken and stays; then b goes to c,
    // and only that move is returned.
    for (const auto& [former, present] : moves) {
        // Onto a key that holds an entry, neither moves: merging them would lose one.
        if (copy.bind(present, source, former).run() > 0) {
            // Deleted only after the copy was made, so the entry is never without a row. A key
            // moved onto itself conflicts with its own row and is not deleted.
            remove.bind(source, former).run();
            made.emplace(former, present);
        }
    }
    transaction.commit();
    return made;
}

void WatchProgressStore::remove(std::string_view source_fingerprint, std::string_view content_key) const
{
    if (text::is_blank(source_fingerprint) || text::is_blank(content_key)) {
        return;
    }
    const LibraryWrite writing;
    connect(path_).execute(REMOVE, text::trim(source_fingerprint), text::trim(content_key));
}

std::string WatchProgressStore::file_token() const
{
    const std::scoped_lock lock(LIBRARY_LOCK);
    return connect(path_).file_token();
}

void WatchProgressStore::clear_source(std::string_view source_fingerprint) const
{
    if (text::is_blank(source_fingerprint)) {
        return;
    }
    const LibraryWrite writing;
    // A single statement, which SQLite applies wholly or not at all, so it needs no explicit
    // transaction.
    connect(path_).execute("DELETE FROM watch_progress WHERE source_fingerprint = ?",
                           text::trim(source_fingerprint));
}

} // namespace vesko
