#pragma once

/// The client of the account server's sync protocol for one profile slot: pull, push, and pull again.

#include "vesko_play/services/profiles/sync_transport.h"
#include "vesko_play/services/sync/change_queue.h"
#include "vesko_play/services/sync/sync_database.h"
#include "vesko_play/services/sync/sync_record.h"
#include "vesko_play/support/error.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

/// The server answered a profile's creation with a profile that it already held, another one's: its library
/// is not this slot's to pull or to push into.
class SlotHeldError : public Error {
public:
    SlotHeldError();
};

/// The server decides conflicts: a queued change that another computer has overtaken is dropped.
class ProfileSync {
public:
    /// Brings the stores in line with a page of changes, except for records that have a change in the queue.
    using Apply = std::function<void(std::span<const RemoteChange>)>;
    /// Of one pull: a real library needs a small part of them. Past them the pull ends and the push still
    /// goes out; the next sync reads on from the cursor reached.
    static constexpr std::size_t MAX_PULL_PAGES = 500;

    /// For the slot as it stands now.
    ProfileSync(const SyncDatabase& database, const SyncSlot& slot, SyncTransport request);
    /// For work decided on when the slot had been removed `removals` times (see SyncDatabase::removals).
    ProfileSync(SyncDatabase database, SyncSlot slot, SyncTransport request, std::int64_t removals);

    const ChangeQueue& queue() const { return queue_; }

    /// Whether the slot was removed since the work was decided on, which is then no longer wanted.
    bool slot_removed() const;

    /// Creates the slot's server profile under `name` if it has none, and links the slot to it. Blocks on the
    /// network. Throws as `synchronize` does, and makes no profile for a slot that was removed. A server that
    /// answers with another profile, one listed in another slot or under another name, gets `SlotHeldError`,
    /// and the slot stays unlinked.
    void create_server_profile(std::string_view name) const;

    /// Creates the slot's server profile under `name` if it has none. Blocks on the network. Returns the
    /// server's results for the changes that it did not accept; a call made while another one runs does
    /// nothing.
    ///
    /// Errors of the transport, the database and `apply` reach the caller, as does `std::invalid_argument`
    /// for a malformed answer or a slot that was removed. No queued change is lost by them, and the next call
    /// goes on from where this one stopped.
    std::vector<Json> synchronize(std::string_view name, const Apply& apply);

    /// Every record as the server last reported it, in the order of the reports.
    std::vector<RemoteChange> state() const;

    /// Whether the slot's queue was ever drained, which completes its first upload.
    bool imported() const;

private:
    struct Binding {
        std::string remote;
        std::string cursor;
    };
    struct Page;

    std::optional<Binding> binding(sqlite::Database& database) const;
    Binding bind_or_create(std::string_view name) const;

    void pull(Binding& bound, const Apply& apply) const;
    std::optional<Page> fetch_page(const Binding& bound) const;
    void find_echoes(Page& page) const;
    void drop_overtaken_changes(const Page& page) const;
    void rebase_queued_edits(const Page& page) const;
    void record_page(const Binding& bound, const Page& page) const;

    std::vector<Json> push(const std::string& remote) const;
    void note_sent(std::span<const SyncChange> batch) const;

    SyncDatabase database_;
    SyncSlot slot_;
    SyncTransport request_;
    ChangeQueue queue_;
    std::int64_t removals_; ///< of the slot, when the work was decided on
    std::mutex lock_;
};

} // namespace vesko
