#pragma once

/// Gives a slot the photo or the mascot that the user chose.

#include "vesko_play/controllers/login/login_dependencies.h"

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace vesko {

class AccountSession;
class ProfileDiscovery;
class ProfileStores;

/// Both operations give the address of the stored picture, or throw a Refusal and keep the former one.
class ProfilePictures {
public:
    ProfilePictures(const LoginDependencies& dependencies, ProfileStores& stores,
                    const AccountSession& session, ProfileDiscovery& discovery);

    /// `source` is a file address or a plain path.
    QString save_photo(const std::string& profile_id, const QString& source);
    QString save_mascot(const std::string& profile_id, std::string_view mascot_id);

private:
    QString save(const std::string& profile_id, const std::filesystem::path& source,
                 const std::string& mascot_id);
    void queue_upload(const std::string& profile_id, const std::filesystem::path& picture,
                      const std::string& mascot_id) const;

    const LoginDependencies& dependencies_;
    ProfileStores& stores_;
    const AccountSession& session_;
    ProfileDiscovery& discovery_;
};

} // namespace vesko
