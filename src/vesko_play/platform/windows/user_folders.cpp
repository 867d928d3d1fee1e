#include "vesko_play/platform/user_folders.h"

#include <shlobj.h>

#include <memory>
#include <system_error>

namespace vesko::platform {
namespace {

namespace fs = std::filesystem;

fs::path local_application_data()
{
    wchar_t* text = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &text);
    const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owner(text, &CoTaskMemFree);
    if (FAILED(result)) {
        throw std::system_error(result, std::system_category(), "cannot find the application data folder");
    }
    return text;
}

} // namespace

UserFolders user_folders()
{
    const fs::path data = local_application_data() / "Vesko Play" / "Vesko Play"; // author, then application
    const fs::path cache = data / "Cache";
    fs::create_directories(cache); // Both inherit the access list of the user's profile.
    return {.data = data, .cache = cache};
}

} // namespace vesko::platform
