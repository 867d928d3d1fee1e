/*
 * Exchanges profile pictures with the account server, one run at a time. `sync_account_avatars`
 * collects the linked slots, a pool job passes each to `ProfileAvatarSync`, and the changes that
 * come back are installed by `apply`. The session and the slots may change while the job runs, so
 * the results are checked against the session's generation, and then slot by slot against the
 * picture and the link found there now.
 */
#include "vesko_play/controllers/login/picture_sync.h"

#include "vesko_play/controllers/background_worker.h"
#include "vesko_play/controllers/login/account_session.h"
#include "vesko_play/controllers/login/mascots.h"
#include "vesko_play/controllers/login/profile_stores.h"
#include "vesko_play/controllers/login/server_profiles.h"
#include "vesko_play/services/profiles/profile_avatar_sync.h"
#include "vesko_play/services/profiles/profile_photo.h"
#include "vesko_play/services/sync/sync_database.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/log.h"

#include <utility>
#include <vector>

namespace vesko {
namespace {

constexpr Logger LOG("vesko_play.controllers.login_controller");

void note_skipped(const std::string& profile_id, const std::exception& error)
{
    LOG.debug("Foto de {} não sincronizada: {}", profile_id, error.what());
}

std::vector<SlotPicture> linked_pictures(const SyncDatabase& links, AccessStore& store,
                                         const std::string& account_id,
                                         std::span<const ServerProfile> profiles)
{
    std::vector<SlotPicture> pictures;
    for (const ServerProfile& profile : profiles) {
        // A profile without a linked slot goes on with an empty id; it is left out, like a slot
        // that holds nothing, when its record comes back empty.
        const std::string local = links.linked_local(account_id, profile.id).value_or("");
        if (const ProfileRecord record = store.load_profile(local); !record.empty()) {
            pictures.push_back({.account = account_id,
                                .local = local,
                                .remote = profile.id,
                                .path = files::path_from_utf8(record.avatar_path()),
                                .mascot = record.mascot_id()});
        }
    }
    return pictures;
}

std::vector<AvatarChange> exchange_pictures(const ProfileAvatarSync& avatars,
                                            std::span<const SlotPicture> pictures)
{
    std::vector<AvatarChange> changes;
    for (const SlotPicture& picture : pictures) {
        // Caught for each slot, so that one failure neither stops the others nor loses the changes
        // already collected.
        try {
            if (auto change = avatars.sync(picture)) {
                changes.push_back(std::move(*change));
            }
        } catch (const std::exception& error) {
            note_skipped(picture.local, error);
        }
    }
    return changes;
}

} // namespace

PictureSync::PictureSync(const LoginDependencies& dependencies, ProfileStores& stores,
                         const AccountSession& session)
    : dependencies_(dependencies), stores_(stores), session_(session)
{}

void PictureSync::sync_account_avatars(std::span<const ServerProfile> profiles)
{
    // The flag is no queue: three requests during a run lead to one signal after it. Their profile
    // lists are dropped, since whoever answers the signal brings a newer one.
    if (running_) {
        pending_ = true;
        return;
    }
    const auto pictures = linked_pictures(SyncDatabase(dependencies_.sync_database), stores_.access(),
                                          session_.account().id, profiles);
    const ProfileAvatarSync avatars(dependencies_.sync_database,
                                    dependencies_.account_service.sync_transport());
    // Set only after the stores and the database have been read. An exception there would
    // otherwise leave it set with no job to clear it, and later requests would wait for good.
    running_ = true;
    BackgroundWorker::start(
        dependencies_.thread_pool, this, "profile-avatar-sync",
        [avatars, pictures] { return exchange_pictures(avatars, pictures); },
        [this, avatars, generation = session_.generation()](const std::vector<AvatarChange>& changes) {
            // Pictures fetched for an earlier session are thrown away, but the run is ended in
            // either case, so that a waiting request gets its turn.
            if (generation == session_.generation()) {
                apply(avatars, changes);
            }
            finish_run();
        },
        [this](const std::exception_ptr&) { finish_run(); });
}

void PictureSync::apply(const ProfileAvatarSync& avatars, std::span<const AvatarChange> changes)
{
    bool changed = false;
    for (const AvatarChange& change : changes) {
        try {
            // `install` must stand to the left of `||`: the other way round, the first picture
            // installed would keep the remaining changes from being tried.
            changed = install(avatars, change) || changed;
        } catch (const std::exception& error) {
            note_skipped(change.local, error);
        }
    }
    if (changed) {
        stores_.announce();
    }
}

bool PictureSync::install(const ProfileAvatarSync& avatars, const AvatarChange& change)
{
    const ProfileRecord record = stores_.access().load_profile(change.local);
    // A digest other than the baseline means that the slot got another picture while the job ran.
    // That newer one is kept.
    if (record.empty() || photo_digest(files::path_from_utf8(record.avatar_path())) != change.baseline) {
        return false;
    }
    // The slot may have gone to another profile while the photo came: the removed one's is not its.
    if (SyncDatabase(dependencies_.sync_database).remote_for_local(session_.account().id, change.local)
        != change.remote) {
        return false;
    }
    // An empty id matches no mascot, so the lookup below falls through to the received image. A
    // mascot whose picture is missing here does the same, and with no image either the slot gets
    // an empty path.
    const std::string mascot_id = change.mascot.value_or("");
    const auto saved = stores_.replace_picture(change.local, mascot_id, [&](const ProfileImageStore& images) {
        if (const auto original = mascot_picture(dependencies_.mascot_directory, mascot_id)) {
            return images.save(change.local, *original);
        }
        return change.image ? images.save_bytes(change.local, *change.image) : std::filesystem::path();
    });
    // The digest is that of the stored file, because later baseline checks read the file from the
    // slot's path. Without a digest the version is not remembered.
    if (const auto digest = photo_digest(saved)) {
        avatars.remember(session_.account().id, change.local, change.version, *digest);
    }
    return true;
}

void PictureSync::finish_run()
{
    // Cleared before the signal, as a listener may ask for the next run from inside it and would
    // otherwise only be put off again.
    running_ = false;
    if (std::exchange(pending_, false)) {
        Q_EMIT another_run_wanted();
    }
}

} // namespace vesko
