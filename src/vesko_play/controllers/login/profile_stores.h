#pragma once

/// The slots and pictures in use: this device's own, or those of the signed-in account.

#include "vesko_play/controllers/login/login_dependencies.h"
#include "vesko_play/services/profiles/access_store.h"
#include "vesko_play/services/profiles/profile_image_store.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace vesko {

class ProfileStores : public QObject {
    Q_OBJECT

public:
    explicit ProfileStores(const LoginDependencies& dependencies);

    /// An empty `account_id` returns to the device's own.
    void select(std::string_view account_id);

    /// Not to be kept: any signal may lead to another selection.
    AccessStore& access() const { return *access_; }
    const ProfileImageStore& images() const { return images_; }
    /// For a job, which may outlast the selection.
    std::shared_ptr<AccessStore> shared_access() const { return access_; }

    /// Writes a slot's picture file and gives its path, which is empty for no picture.
    using PictureWriter = std::function<std::filesystem::path(const ProfileImageStore&)>;
    /// Changes the file and the slot's record together, or throws a Refusal and changes neither.
    std::filesystem::path replace_picture(std::string_view profile_id, std::string_view mascot_id,
                                          const PictureWriter& write);

    /// For whoever changed the slots, once done.
    void announce() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    const LoginDependencies& dependencies_;
    std::shared_ptr<AccessStore> device_access_;
    std::shared_ptr<AccessStore> access_;
    ProfileImageStore images_;
};

} // namespace vesko
