#include "vesko_play/controllers/login/profile_pictures.h"

#include "vesko_play/controllers/login/account_session.h"
#include "vesko_play/controllers/login/input_checks.h"
#include "vesko_play/controllers/login/mascots.h"
#include "vesko_play/controllers/login/profile_discovery.h"
#include "vesko_play/controllers/login/profile_stores.h"
#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/profiles/profile_avatar_sync.h"
#include "vesko_play/services/sync/sync_database.h"
#include "vesko_play/support/app_logging.h"
#include "vesko_play/support/text.h"

#include <QUrl>

namespace vesko {

ProfilePictures::ProfilePictures(const LoginDependencies& dependencies, ProfileStores& stores,
                                 const AccountSession& session, ProfileDiscovery& discovery)
    : dependencies_(dependencies), stores_(stores), session_(session), discovery_(discovery)
{}

QString ProfilePictures::save_photo(const std::string& profile_id, const QString& source)
{
    const QString file = QUrl(source).toLocalFile();
    return save(profile_id, to_path(file.isEmpty() ? source : file), {});
}

QString ProfilePictures::save_mascot(const std::string& profile_id, std::string_view mascot_id)
{
    const std::string id(text::trim(mascot_id));
    const auto picture = mascot_picture(dependencies_.mascot_directory, id);
    if (!picture) {
        throw Refusal("Mascote indisponível.");
    }
    return save(profile_id, *picture, id);
}

QString ProfilePictures::save(const std::string& profile_id, const std::filesystem::path& source,
                              const std::string& mascot_id)
{
    validate_profile_id(profile_id);
    const std::filesystem::path saved =
        stores_.replace_picture(profile_id, mascot_id, [&](const ProfileImageStore& images) {
            return images.save(profile_id, source);
        });
    if (session_.signed_in()) {
        // Unqueued, the picture is still sent, unless the server has a newer one.
        run_guarded([&] { queue_upload(profile_id, saved, mascot_id); });
        discovery_.discover_account_profiles();
    }
    stores_.announce();
    return file_url(saved).toString();
}

void ProfilePictures::queue_upload(const std::string& profile_id, const std::filesystem::path& picture,
                                   const std::string& mascot_id) const
{
    const std::string account_id = session_.account().id;
    if (const auto remote =
            SyncDatabase(dependencies_.sync_database).remote_for_local(account_id, profile_id)) {
        ProfileAvatarSync(dependencies_.sync_database, dependencies_.account_service.sync_transport())
            .mark_local_edit({.account = account_id,
                              .local = profile_id,
                              .remote = *remote,
                              .path = picture,
                              .mascot = mascot_id});
    }
}

} // namespace vesko
