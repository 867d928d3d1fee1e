/*
 * Reads the account's profiles in a pool job and brings the local slots into line with the answer.
 * Every trigger ends in `discover_account_profiles`: a confirmed session, a request from the
 * picture sync, a wish for a fresh list or a deletion to send. `apply` then empties the slots
 * deleted elsewhere, places the listed profiles and starts the picture sync. `running_` and
 * `pending_` keep to one run at a time, while `listed_` and `listing_` tell whether an answer
 * still counts as the current listing.
 */
#include "vesko_play/controllers/login/profile_discovery.h"

#include "vesko_play/controllers/background_worker.h"
#include "vesko_play/controllers/login/account_session.h"
#include "vesko_play/controllers/login/active_profile.h"
#include "vesko_play/controllers/login/picture_sync.h"
#include "vesko_play/controllers/login/profile_stores.h"
#include "vesko_play/controllers/login/server_profiles.h"
#include "vesko_play/support/app_logging.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vesko {
namespace {

/// Gives the slots that it emptied. One that the vault would not empty keeps its link, or the next run would
/// create it on the server again.
std::vector<std::string> clear_deleted_slots(const SyncDatabase& links, AccessStore& store,
                                             const std::string& account_id,
                                             const std::vector<std::string>& deleted_ids)
{
    std::vector<std::string> cleared;
    for (const std::string& remote : deleted_ids) {
        const auto local = links.linked_local(account_id, remote);
        // `clear_profile` stands last, so the links below change only for a slot that held a
        // profile and was really emptied.
        if (local && !store.load_profile(*local).empty() && store.clear_profile(*local)) {
            // Queued and acknowledged in one go: the deletion came from the server, so there is
            // nothing to send back.
            links.queue_profile_deletion(account_id, *local);
            links.acknowledge_profile_deletion(account_id, remote);
            cleared.push_back(*local);
        }
    }
    return cleared;
}

} // namespace

ProfileDiscovery::ProfileDiscovery(const LoginDependencies& dependencies, ProfileStores& stores,
                                   ActiveProfile& active, const AccountSession& session,
                                   PictureSync& pictures)
    : dependencies_(dependencies), stores_(stores), active_(active), session_(session), pictures_(pictures)
{
    // Single-shot, because `send_deletions` starts it anew each time; the retries end once
    // `retry_deletions` finds an empty queue.
    retry_timer_.setSingleShot(true);
    retry_timer_.setInterval(dependencies.delays.deletion_retry);
    connect(&retry_timer_, &QTimer::timeout, this, [this] { run_guarded([this] { retry_deletions(); }); });
    connect(&session, &AccountSession::switched, &retry_timer_, &QTimer::stop);
    connect(&session, &AccountSession::switched, this, [this] { listed_ = false; });
    connect(&session, &AccountSession::confirmed, this, &ProfileDiscovery::discover_account_profiles);
    connect(&pictures, &PictureSync::another_run_wanted, this, &ProfileDiscovery::discover_account_profiles);
}

void ProfileDiscovery::discover_account_profiles()
{
    const Account account = session_.account();
    // Tested before `running_` is taken, since without a job nothing would give it back.
    if (account.sync_source_fingerprint.empty() || !dependencies_.account_service.has_saved_session()) {
        return;
    }
    if (std::exchange(running_, true)) {
        pending_ = true;
        return;
    }
    // The job captures what it needs instead of `this`, so that no member is read from a pool
    // thread.
    auto exchange = [file = dependencies_.sync_database,
                     transport = dependencies_.account_service.sync_transport(), account_id = account.id,
                     store = stores_.shared_access()]() -> std::optional<ServerProfileList> {
        try {
            return exchange_profiles(SyncDatabase(file), transport, account_id, *store);
        } catch (const std::exception&) {
            return std::nullopt; // Being offline is ordinary, and not worth a line of the log at every retry.
        }
    };
    // Both numbers are taken as the run starts. If `forget_listing` raises `listing_` from 0 to 1
    // meanwhile, the answer is still applied, but `listed_` stays false until a later run. An
    // answer for another generation is not applied at all.
    auto finished = [this, generation = session_.generation(),
                     listing = listing_](std::optional<ServerProfileList> server) {
        if (server && generation == session_.generation()) {
            // first: the slots are listed afresh from inside `apply`
            listed_ = listed_ || listing == listing_;
            run_guarded([&] { apply(std::move(*server)); });
        }
        // Cleared before the signal, so that `reading()` answers rightly to its listeners, and
        // before the waiting run, which would otherwise only mark itself as pending again.
        running_ = false;
        Q_EMIT reading_changed();
        if (std::exchange(pending_, false)) {
            discover_account_profiles();
        }
    };
    BackgroundWorker::start(dependencies_.thread_pool, this, "profile-discovery", std::move(exchange),
                            std::move(finished));
    Q_EMIT reading_changed();
}

bool ProfileDiscovery::listed() const
{
    return listed_ || session_.account().sync_source_fingerprint.empty();
}

void ProfileDiscovery::forget_listing()
{
    // The exchange lets a repeated call pass without effect: `listing_` rises only when there was
    // a listing to forget.
    if (session_.account().sync_source_fingerprint.empty() || !std::exchange(listed_, false)) {
        return;
    }
    ++listing_;
    Q_EMIT reading_changed();
    stores_.announce();
}

void ProfileDiscovery::list_again()
{
    // A run already under way began before this request. Forgetting first makes its answer not
    // count as a listing, and the new request waits behind it.
    if (listed_) {
        forget_listing();
        discover_account_profiles();
    } else if (!running_) {
        discover_account_profiles();
    }
}

void ProfileDiscovery::send_deletions()
{
    discover_account_profiles();
    // Started whatever becomes of the run. With the default delay the queue is looked at again
    // after 30 seconds, and a further call in between starts the wait afresh.
    retry_timer_.start();
}

void ProfileDiscovery::apply(ServerProfileList server)
{
    // Slots that cannot be read look empty, and would be linked to profiles that are not theirs.
    if (!stores_.access().readable()) {
        return;
    }
    const std::string account_id = session_.account().id;
    const SyncDatabase links(dependencies_.sync_database);
    // Comes before the placing, so that the slots emptied here are already free when the server's
    // profiles are given theirs.
    const auto cleared = clear_deleted_slots(links, stores_.access(), account_id, server.deleted_ids);
    // The server still lists a profile whose removal here it has not accepted yet. If it lists A
    // and B while B is queued, only A goes on; otherwise B would come back into a slot.
    const auto removed_here = links.pending_profile_deletions(account_id);
    std::erase_if(server.profiles, [&](const ServerProfile& profile) {
        return std::ranges::count(removed_here, profile.id) > 0;
    });
    place_server_profiles(links, stores_.access(), account_id, server.profiles);
    // Follows the placing, because the picture sync finds its slots through the links.
    run_guarded([&] { pictures_.sync_account_avatars(server.profiles); });

    for (const std::string& profile_id : cleared) {
        active_.close_if_open(profile_id);
    }
    stores_.announce();
}

void ProfileDiscovery::retry_deletions()
{
    if (!SyncDatabase(dependencies_.sync_database).pending_profile_deletions(session_.account().id).empty()) {
        send_deletions();
    }
}

} // namespace vesko
