#include "vesko_play/controllers/login/profile_stores.h"

#include "vesko_play/controllers/login/input_checks.h"
#include "vesko_play/support/crypto.h"
#include "vesko_play/support/files.h"

namespace vesko {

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
        if (former_picture) {
            files::write_atomically(former_file, *former_picture);
        }
        throw Refusal(VAULT_REFUSED);
    }
    return saved;
}

} // namespace vesko
