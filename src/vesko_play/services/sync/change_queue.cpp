/*
 * Keeps, for one profile slot, a remembered snapshot of the library and a queue of changes in the
 * tables of SyncDatabase. A caller reads the old snapshot with remembered, compares by way of
 * capture, which queues the differences and stores the new snapshot in one transaction, then sends
 * pending_changes and takes the finished ones out with remove. A slot has one snapshot for all its
 * sources, so writes replace only the entries of their own source. The origin stored beside it
 * tells whether the stores are still those it was taken from.
 */
#include "vesko_play/services/sync/change_queue.h"

#include "vesko_play/support/crypto.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

namespace vesko {
namespace {

// SQLite reads a negative LIMIT as none.
constexpr std::int64_t NO_LIMIT = -1;

// Fingerprint first: follow_local_moves finds the rows of a list by this prefix, whatever file
// tokens come after it.
std::string stores_of(const SnapshotOrigin& origin)
{
    return origin.fingerprint + origin.file_tokens;
}

// Takes a copy, so the snapshot's record stays as it was. The favourite mark is cleared so that
// the tombstone does not claim one.
SyncRecord tombstone_of(SyncRecord record)
{
    record.deleted = true;
    record.is_favorite = false;
    return record;
}

// Compares by record key. With A and B before, and a changed B and a new C now, the result is B,
// C, then a tombstone for A.
std::vector<SyncRecord> differences(const Snapshot& previous, const Snapshot& current)
{
    // Holds pointers into `previous`. Taking out each record met in `current` leaves those that
    // have disappeared.
    std::unordered_map<std::string, const SyncRecord*> gone;
    for (const SnapshotEntry& entry : previous) {
        gone.emplace(record_key(entry.record), &entry.record);
    }

    std::vector<SyncRecord> edits;
    for (const SnapshotEntry& entry : current) {
        const auto before = gone.extract(record_key(entry.record));
        if (before && *before.mapped() == entry.record) {
            continue;
        }
        SyncRecord& edit = edits.emplace_back(entry.record);
        // A finished title that is no longer finished was started again; the flag tells this apart
        // from progress that is merely older.
        if (before && before.mapped()->completed && !edit.completed) {
            edit.restart = true;
        }
    }
    // Walks the snapshot rather than the map, whose order is unspecified, so that tombstones
    // follow the order of the snapshot.
    for (const SnapshotEntry& entry : previous) {
        if (gone.contains(record_key(entry.record))) {
            edits.push_back(tombstone_of(entry.record));
        }
    }
    return edits;
}

} // namespace

void follow_local_moves(const SyncDatabase& database, std::string_view fingerprint, const LocalMoves& moves)
{
    if (moves.empty() || fingerprint.empty()) {
        return;
    }
    sqlite::Database connection = database.connect();
    sqlite::Transaction transaction(connection);
    // A snapshot's origin names the stores as their fingerprint followed by the tokens of their files.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> sources_of_slots;
    // A comparison of prefixes rather than LIKE, so that no character of the fingerprint acts as a
    // wildcard.
    auto origins = connection.query(
        "SELECT account, local, source FROM snapshot_origins WHERE substr(fingerprint, 1, length(?)) = ?",
        fingerprint, fingerprint);
    while (origins.next()) {
        sources_of_slots[{origins.text(0), origins.text(1)}].push_back(origins.text(2));
    }
    // A slot's sources share one payload, so they are gathered first and the payload is rewritten
    // at most once.
    for (const auto& [slot, sources] : sources_of_slots) {
        const std::optional<std::string> payload = connection.query_text(
            "SELECT payload FROM snapshots WHERE account=? AND local=?", slot.first, slot.second);
        if (!payload) {
            continue;
        }
        Snapshot snapshot = parse_snapshot(*payload);
        bool moved = false;
        for (SnapshotEntry& entry : snapshot) {
            // Another source in the same snapshot may use equal keys for its own entries, which
            // this move does not concern.
            if (std::ranges::find(sources, entry.record.content.source_fingerprint) == sources.end()) {
                continue;
            }
            const bool favorite = entry.record.kind == FAVORITE_KIND;
            const auto& of_store = favorite ? moves.favorites : moves.progress;
            // Must come before the lookup: a key can be in both sets, when one entry moved aside
            // and another took its key.
            if ((favorite ? moves.kept_favorites : moves.kept_progress).contains(entry.local_key)) {
                continue;
            }
            // Each entry is looked up once, by its former key. With moves a to b and b to c, the
            // entry under a ends at b, not at c.
            if (const auto present = of_store.find(entry.local_key); present != of_store.end()) {
                entry.local_key = present->second;
                moved = true;
            }
        }
        if (moved) {
            connection.execute("UPDATE snapshots SET payload=? WHERE account=? AND local=?",
                               snapshot_text(snapshot), slot.first, slot.second);
        }
    }
    transaction.commit();
}

// Reads the count of removals now, so a removal from here on makes the guarded writes throw.
ChangeQueue::ChangeQueue(const SyncDatabase& database, const SyncSlot& slot)
    : ChangeQueue(database, slot, database.removals(slot.account, slot.local))
{}

ChangeQueue::ChangeQueue(SyncDatabase database, SyncSlot slot, std::int64_t removals)
    : database_(std::move(database)), slot_(std::move(slot)), removals_(removals)
{}

Snapshot ChangeQueue::remembered(const SnapshotOrigin& origin) const
{
    sqlite::Database database = database_.connect();
    // A source never stored has no row; the empty optional differs from any string, so it too
    // gives an empty snapshot.
    if (database.query_text(
            "SELECT fingerprint FROM snapshot_origins WHERE account=? AND local=? AND source=?",
            slot_.account, slot_.local, origin.source)
        != stores_of(origin)) {
        return {};
    }
    Snapshot snapshot = stored_snapshot(database);
    std::erase_if(snapshot, [&](const SnapshotEntry& entry) {
        return entry.record.content.source_fingerprint != origin.source;
    });
    return snapshot;
}

void ChangeQueue::capture(const SnapshotOrigin& origin, const Snapshot& previous,
                          const Snapshot& current) const
{
    sqlite::Database database = database_.connect();
    sqlite::Transaction transaction(database);
    // Checked inside the transaction that writes, before the first change to a table.
    refuse_if_removed(database);
    // The queue and the snapshot must change together. A snapshot stored without its changes would
    // hide these edits from the next comparison, and they would never be sent.
    enqueue(database, differences(previous, current));
    store_snapshot(database, origin, current);
    transaction.commit();
}

void ChangeQueue::remember(const SnapshotOrigin& origin, const Snapshot& current) const
{
    sqlite::Database database = database_.connect();
    sqlite::Transaction transaction(database);
    refuse_if_removed(database);
    store_snapshot(database, origin, current);
    transaction.commit();
}

// A limit of 0 gives no changes, an absent one gives the whole queue.
std::vector<SyncChange> ChangeQueue::pending_changes(std::optional<std::size_t> limit) const
{
    sqlite::Database database = database_.connect();
    std::vector<SyncChange> changes;
    for (auto row =
             database.query("SELECT payload FROM pending WHERE account=? AND local=? ORDER BY rowid LIMIT ?",
                            slot_.account, slot_.local, limit ? static_cast<std::int64_t>(*limit) : NO_LIMIT);
         row.next();) {
        changes.push_back(parse_change(row.text(0)));
    }
    return changes;
}

std::optional<RemoteChange> ChangeQueue::reported(const SyncRecord& record) const
{
    const std::optional<std::string> payload = database_.connect().query_text(
        "SELECT payload FROM remote_state WHERE account=? AND local=? AND kind=? AND key=?", slot_.account,
        slot_.local, record.kind, content_key(record.content));
    return payload ? std::optional(parse_remote_change(*payload)) : std::nullopt;
}

int ChangeQueue::remove(std::span<const std::string> operation_ids) const
{
    if (operation_ids.empty()) {
        return 0;
    }
    sqlite::Database database = database_.connect();
    sqlite::Transaction transaction(database);
    int removed = 0;
    for (const std::string& id : operation_ids) {
        // Naming the slot as well keeps another slot's change in place even if its identifier is
        // passed. An identifier no longer queued adds nothing to the count.
        removed += database.execute("DELETE FROM pending WHERE id=? AND account=? AND local=?", id,
                                    slot_.account, slot_.local);
    }
    transaction.commit();
    return removed;
}

void ChangeQueue::update(std::span<const SyncChange> changes) const
{
    if (changes.empty()) {
        return;
    }
    sqlite::Database database = database_.connect();
    sqlite::Transaction transaction(database);
    refuse_if_removed(database);
    for (const SyncChange& change : changes) {
        // An UPDATE keeps the rowid, by which the queue is ordered. A change that has left the
        // queue matches no row and is not put back.
        database.execute("UPDATE pending SET payload=? WHERE id=?", change_text(change), change.operation_id);
    }
    transaction.commit();
}

void ChangeQueue::refuse_if_removed(sqlite::Database& database) const
{
    SyncDatabase::refuse_if_removed(database, slot_.account, slot_.local, removals_);
}

void ChangeQueue::enqueue(sqlite::Database& database, const std::vector<SyncRecord>& records) const
{
    // The table has no index on the record, so the queue is read once rather than searched for each edit.
    std::unordered_map<std::string, std::string> queued_ids;
    for (auto row = database.query("SELECT key, kind, id FROM pending WHERE account=? AND local=?",
                                   slot_.account, slot_.local);
         row.next();) {
        // The key comes before the kind, as in the lookup below; both must be joined in the same
        // order.
        queued_ids.emplace(row.text(0) + row.text(1), row.text(2));
    }

    auto known =
        database.prepare("SELECT payload FROM remote_state WHERE account=? AND local=? AND kind=? AND key=?");
    auto insert = database.prepare("INSERT INTO pending VALUES(?, ?, ?, ?, ?, ?)");
    // The map of queued changes is not extended in this loop, so `records` must name each record
    // once, or two changes of it would be queued.
    for (const SyncRecord& record : records) {
        const std::string key = content_key(record.content);
        SyncChange change{.record = record, .operation_id = crypto::random_uuid()};
        // The version the server last reported becomes the base of the change. Without a report
        // the field keeps its default.
        if (known.bind(slot_.account, slot_.local, record.kind, key).next()) {
            change.base_version = parse_remote_change(known.text(0)).version;
        }
        // A record edited twice before sending leaves one change: the older row goes, and the new
        // one joins the end of the queue under a new operation identifier.
        if (const auto older = queued_ids.find(key + record.kind); older != queued_ids.end()) {
            database.execute("DELETE FROM pending WHERE id=?", older->second);
        }
        insert.bind(change.operation_id, slot_.account, slot_.local, record.kind, key, change_text(change))
            .run();
    }
}

Snapshot ChangeQueue::stored_snapshot(sqlite::Database& database) const
{
    // A slot without a row reads as an empty list.
    return parse_snapshot(database
                              .query_text("SELECT payload FROM snapshots WHERE account=? AND local=?",
                                          slot_.account, slot_.local)
                              .value_or("[]"));
}

void ChangeQueue::store_snapshot(sqlite::Database& database, const SnapshotOrigin& origin,
                                 const Snapshot& current) const
{
    // If the slot holds 3 entries of source A and 2 of B, storing 4 for A leaves 6: B's 2, then
    // the 4 new ones. The entries of `current` must carry the origin's source, or the next call
    // would not clear them and they would pile up.
    Snapshot whole = stored_snapshot(database);
    std::erase_if(whole, [&](const SnapshotEntry& entry) {
        return entry.record.content.source_fingerprint == origin.source;
    });
    whole.insert(whole.end(), current.begin(), current.end());

    database.execute("INSERT OR REPLACE INTO snapshots VALUES(?, ?, ?)", slot_.account, slot_.local,
                     snapshot_text(whole));
    // Written with the payload, so that remembered accepts the snapshot only for the stores it
    // came from.
    database.execute("INSERT OR REPLACE INTO snapshot_origins VALUES(?, ?, ?, ?)", slot_.account, slot_.local,
                     origin.source, stores_of(origin));
}

} // namespace vesko
