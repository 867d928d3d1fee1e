/*
 * Lets a test look into the stores from outside the program, with the program's own classes for
 * the vault, the databases and the snapshots. UserFiles derives the folders from one home, which
 * the tests also pass to the program through the XDG variables. The functions beside it list and
 * replace whole folders and give an interface the means to open a profile.
 */
#pragma once

/// The folders of the user who runs the program, and what the program has stored in them.

#include "fakes/xtream_server.h"

#include "vesko_play/platform/credential_vault.h"
#include "vesko_play/platform/data_protection.h"
#include "vesko_play/services/library/playback_snapshot_cache.h"
#include "vesko_play/services/profiles/access_store.h"
#include "vesko_play/support/sqlite.h"

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vesko::test {

/// The file itself, or every file below a folder.
inline std::vector<std::filesystem::path> files_at(const std::filesystem::path& path)
{
    if (is_regular_file(path)) {
        return {path};
    }
    std::vector<std::filesystem::path> found;
    // With the error code a missing folder gives an empty list instead of an exception, so a store
    // that was never written simply has no files.
    std::error_code absent;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, absent)) {
        if (entry.is_regular_file()) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Removes the folder first, so files that the original lacks don't survive, and the copy meets
// none that exist already, which would make it throw.
inline void replace_by_copy(const std::filesystem::path& folder, const std::filesystem::path& original)
{
    remove_all(folder);
    copy(original, folder, std::filesystem::copy_options::recursive);
}

/// A function for a test's interface, which opens the first profile and creates it if need be.
inline std::string open_profile_function(const XtreamServer& provider)
{
    // fmt turns the doubled braces into single ones and fills the three plain pairs with the
    // address, the user name and the password.
    return fmt::format(R"(
        function openProfile() {{
            if (loginController.carregar_perfis()[0].configured)
                loginController.conectar_perfil("profile-1")
            else
                loginController.validar_xtream_perfil("profile-1", "0", "{}", "{}", "{}")
        }})",
                       provider.url(), XtreamServer::USERNAME, XtreamServer::PASSWORD);
}

// Built from `home` alone: the other two paths take their defaults from it, so it has to stay the
// first member.
struct UserFiles {
    ProfileRecord profile() const
    {
        // The vault is a temporary that lasts until the end of this statement, so it is still open
        // while the profile is read.
        return AccessStore(*platform::open_credential_vault(data)).load_profile("profile-1");
    }

    // Gives the result as text, and an empty string where there is none, so a lost row shows as a
    // failed comparison.
    std::string query(const char* database, std::string_view sql) const
    {
        return sqlite::Database(data / database).query_text(sql).value_or("");
    }

    std::vector<std::filesystem::path> snapshots() const
    {
        auto found = files_at(cache / "snapshots");
        // Other files in the folder don't count, such as a draft under another extension.
        std::erase_if(found, [](const auto& file) { return file.extension() != ".bin"; });
        return found;
    }

    /// The databases and snapshots that are not sound.
    std::vector<std::filesystem::path> damaged() const
    {
        std::vector<std::filesystem::path> found;
        for (const auto& file : files_at(home)) {
            // Must not replace a damaged database, or the check would remove the very damage it is
            // looking for.
            if ((file.extension() == ".sqlite3" || file.extension() == ".db")
                && sqlite::Database(file, {.journal = sqlite::Journal::Rollback, .replace_damaged = false})
                           .query_text("PRAGMA integrity_check")
                       != "ok") {
                found.push_back(file);
            }
        }
        const auto vault = platform::open_credential_vault(data);
        const auto protection = platform::open_data_protection(*vault);
        const Clock clock;
        for (const auto& file : snapshots()) {
            // A snapshot is sound if the program's own cache loads it under the name of its file.
            // One that it refuses for any reason is listed.
            if (!PlaybackSnapshotCache(cache, *protection, clock).load_fresh(file.stem().string())) {
                found.push_back(file);
            }
        }
        return found;
    }

    std::filesystem::path home; ///< holds "data" and "cache", the two XDG base folders
    std::filesystem::path data = home / "data/Vesko Play/Vesko Play";
    std::filesystem::path cache = home / "cache/Vesko Play/Vesko Play";
};

} // namespace vesko::test
