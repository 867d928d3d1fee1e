#pragma once
/// Where the application keeps the current user's files.

#include <filesystem>

namespace vesko::platform {

struct UserFolders {
    std::filesystem::path data;  ///< What would be missed: libraries, pictures, the log.
    std::filesystem::path cache; ///< What can be fetched again.
};

/// Finds both folders and creates them, closed to other users. Throws `std::runtime_error` when
/// that is impossible.
UserFolders user_folders();

/// Where both folders are, without creating them.
UserFolders user_folder_paths();

} // namespace vesko::platform
