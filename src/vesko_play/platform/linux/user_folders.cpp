/*
 * Works out the data and cache folders from the XDG variables, with the usual places below the
 * home folder as fallback. Finding the paths is kept apart from creating them, so they can be
 * asked for without touching the disk.
 */
#include "vesko_play/platform/user_folders.h"

#include "vesko_play/support/files.h"

#include <glib.h>

#include <cstdlib>

namespace vesko::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* APPLICATION_FOLDER = "Vesko Play/Vesko Play"; // author, then application

/// The XDG base directory rules have a relative value ignored.
fs::path absolute_setting(const char* variable, const fs::path& fallback)
{
    const char* const value = std::getenv(variable);
    // An empty path is not absolute either, so an empty variable falls back like a missing one.
    return value != nullptr && fs::path(value).is_absolute() ? fs::path(value) : fallback;
}

fs::path folder_path(const char* variable, const char* below_home)
{
    const fs::path home = absolute_setting("HOME", g_get_home_dir());
    // With home `/home/user` and `XDG_CACHE_HOME` unset, the cache is `/home/user/.cache/Vesko
    // Play/Vesko Play`.
    return absolute_setting(variable, home / below_home) / APPLICATION_FOLDER;
}

} // namespace

UserFolders user_folder_paths()
{
    return {.data = folder_path("XDG_DATA_HOME", ".local/share"),
            .cache = folder_path("XDG_CACHE_HOME", ".cache")};
}

UserFolders user_folders()
{
    UserFolders folders = user_folder_paths();
    files::create_private_folder(folders.data);
    files::create_private_folder(folders.cache);
    return folders;
}

} // namespace vesko::platform
