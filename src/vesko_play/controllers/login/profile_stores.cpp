#include "vesko_play/controllers/login/profile_stores.h"

#include "vesko_play/controllers/login/input_checks.h"
#include "vesko_play/support/crypto.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/log.h"

#include <optional>
#include <string>
#include <system_error>

namespace vesko {
namespace {

namespace fs = std::filesystem;

constexpr Logger LOG("vesko_play.controllers.login_controller");

/// The record still names the former picture: the file written for it goes, or, when it took the former
/// one's place, gets the former content back.
void restore_former(const fs::path& saved, const fs::path& former_file,
                    const std::optional<std::string>& former_picture)
{
    if (saved.empty()) {
        return;
    }
    std::error_code unrelated;
    try {
        if (former_picture && fs::equivalent(saved, former_file, unrelated)) {
            files::write_atomically(saved, *former_picture);
        } else {
            fs::remove(saved);
        }
    } catch (const std::system_error& error) {
        LOG.warning("Não foi possível desfazer a foto {}: {}", files::path_to_utf8(saved), error.what());
    }
}

} // namespace

ProfileStores::ProfileStores(const LoginDependencies& dependencies)
    : dependencies_(dependencies),
      device_access_(std::make_shared<AccessStore>(dependencies.vault)),
      access_(device_access_),
      images_(dependencies.avatar_directory)
{}

void ProfileStores::select(std::string_view account_id)
{
    if (account_id.empty()) {
        access_ = device_access_;
        images_ = ProfileImageStore(dependencies_.avatar_directory);
    } else {
        access_ = std::make_shared<AccessStore>(dependencies_.vault, account_id);
        images_ =
            ProfileImageStore(dependencies_.avatar_directory / "accounts" / crypto::sha256_hex(account_id));
    }
}

std::filesystem::path ProfileStores::replace_picture(std::string_view profile_id, std::string_view mascot_id,
                                                     const PictureWriter& write)
{
    if (!access().readable()) {
        throw Refusal(VAULT_REFUSED);
    }
    const auto former_file = files::path_from_utf8(access().load_profile(profile_id).avatar_path());
    const auto former_picture = files::try_read(former_file);
    std::filesystem::path saved;
    try {
        saved = write(images_);
    } catch (const ProfileImageError& error) {
        throw Refusal(error.what(), error.cause());
    }
    if (!access().save_profile_avatar(profile_id, files::path_to_utf8(saved), mascot_id)) {
        restore_former(saved, former_file, former_picture);
        throw Refusal(VAULT_REFUSED);
    }
    // Only now that the record names the new picture may the one that it named before go.
    if (!saved.empty()) {
        images_.remove_earlier(profile_id);
    }
    return saved;
}

} // namespace vesko
