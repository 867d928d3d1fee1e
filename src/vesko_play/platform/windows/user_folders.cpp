/*
 * Places both folders under the user's local application data, with the cache inside the data
 * folder. Only `user_folders` creates them. Failures surface as `std::system_error` or a type
 * derived from it.
 */
#include "vesko_play/platform/user_folders.h"

#include <shlobj.h>

#include <memory>
#include <system_error>

namespace vesko::platform {
namespace {

namespace fs = std::filesystem;

fs::path local_application_data(const KNOWN_FOLDER_FLAG flags)
{
    wchar_t* text = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, flags, nullptr, &text);
    // Windows wants the text freed whether or not the call succeeded, so it gets its owner before
    // the result is checked.
    const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owner(text, &CoTaskMemFree);
    if (FAILED(result)) {
        throw std::system_error(result, std::system_category(), "cannot find the application data folder");
    }
    return text;
}

} // namespace

UserFolders user_folder_paths()
{
    const fs::path data =
        local_application_data(KF_FLAG_DONT_VERIFY) / "Vesko Play" / "Vesko Play"; // author, then application
    return {.data = data, .cache = data / "Cache"};
}

UserFolders user_folders()
{
    UserFolders folders = user_folder_paths();
    // The cache lies inside the data folder, so creating it creates both.
    fs::create_directories(folders.cache); // Both inherit the access list of the user's profile.
    return folders;
}

} // namespace vesko::platform
