#pragma once

/// Turns the differences between two looks at a profile's library into changes that wait for the server.

#include "vesko_play/services/sync/sync_database.h"
#include "vesko_play/services/sync/sync_record.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace vesko {

/// One profile slot of one account.
struct SyncSlot {
    std::string account;
    std::string local;
};

/// Whose library a snapshot describes.
struct SnapshotOrigin {
    std::string source;        ///< the provider list, as the account's computers know it
    std::string fingerprint;   ///< the key of that list in this computer's stores
    std::string file_tokens{}; ///< of those stores; the merge fills it in

    friend bool operator==(const SnapshotOrigin&, const SnapshotOrigin&) = default;
};

/// The keys that a move gave the entries of the stores of one list (that of a title the provider renamed, or
/// one set aside), former to present, by store: a favourite's as `SnapshotEntry::local_key` writes it.
struct LocalMoves {
    std::map<std::string, std::string> progress;
    std::map<std::string, std::string> favorites;
    /// Keys whose entries moved aside for another entry of their title, which takes the key: what is
    /// remembered under them stays there.
    std::set<std::string> kept_progress;
    std::set<std::string> kept_favorites;

    [[nodiscard]] bool empty() const { return progress.empty() && favorites.empty(); }
};

/// Puts what every slot remembers of the stores of `fingerprint` under the keys that `moves` gave its
/// entries. A moved entry has not left its store: remembered under its former key, it would be sent as
/// removed, and the account's other computers would delete it. Called where the move is made, under the lock
/// of the library, so that no merge reads the moved stores beside the snapshot of before.
void follow_local_moves(const SyncDatabase& database, std::string_view fingerprint, const LocalMoves& moves);

/// The queue holds the newest change of each record. Every operation is one transaction.
class ChangeQueue {
public:
    /// For the slot as it stands now.
    ChangeQueue(const SyncDatabase& database, const SyncSlot& slot);
    /// For work decided on when the slot had been removed `removals` times (see SyncDatabase::removals). Once
    /// it is removed again, every write throws `std::invalid_argument` and leaves nothing behind: the next
    /// profile made in the slot would otherwise push it as its own.
    ChangeQueue(SyncDatabase database, SyncSlot slot, std::int64_t removals);

    /// The library as last captured or remembered. Empty when it was read from other stores: against that
    /// snapshot, the fresh stores of a new playlist version, or a file that was lost, would look like the
    /// removal of everything.
    Snapshot remembered(const SnapshotOrigin& origin) const;

    /// Queues each record that is new or different, then a tombstone for each that has gone, and remembers
    /// `current`. A snapshot holds a record once.
    void capture(const SnapshotOrigin& origin, const Snapshot& previous, const Snapshot& current) const;

    /// Remembers without queuing, for what came from the server. The snapshots of other sources stay.
    void remember(const SnapshotOrigin& origin, const Snapshot& current) const;

    /// Oldest first.
    std::vector<SyncChange> pending_changes(std::optional<std::size_t> limit = std::nullopt) const;

    /// The record of `record`'s title as the server last reported it, if it has.
    std::optional<RemoteChange> reported(const SyncRecord& record) const;

    /// Takes changes out of the queue, and returns how many of them were in it.
    int remove(std::span<const std::string> operation_ids) const;

    /// Stores changes anew, each keeping its place in the queue.
    void update(std::span<const SyncChange> changes) const;

private:
    void enqueue(sqlite::Database& database, const std::vector<SyncRecord>& records) const;
    Snapshot stored_snapshot(sqlite::Database& database) const;
    void store_snapshot(sqlite::Database& database, const SnapshotOrigin& origin,
                        const Snapshot& current) const;

    void refuse_if_removed(sqlite::Database& database) const;

    SyncDatabase database_;
    SyncSlot slot_;
    std::int64_t removals_;
};

} // namespace vesko
