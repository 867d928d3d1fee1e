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
    return value != nullptr && fs::path(value).is_absolute() ? fs::path(value) : fallback;
}

fs::path private_folder(const char* variable, const char* below_home)
{
    const fs::path home = absolute_setting("HOME", g_get_home_dir());
    fs::path folder = absolute_setting(variable, home / below_home) / APPLICATION_FOLDER;
    files::create_private_folder(folder);
    return folder;
}

} // namespace

UserFolders user_folders()
{
    return {.data = private_folder("XDG_DATA_HOME", ".local/share"),
            .cache = private_folder("XDG_CACHE_HOME", ".cache")};
}

} // namespace vesko::platform
