/*
 * Derives the program's folder from the path of its executable file, and throws with the system's
 * error code when Windows cannot tell it.
 */
#include "vesko_play/platform/locations.h"

#include <windows.h>

#include <string>
#include <system_error>

namespace vesko::platform {

std::filesystem::path program_folder()
{
    // Windows paths stay below this many characters, so the buffer holds even an extended-length
    // path.
    constexpr DWORD LONGEST_PATH = 32'768;
    std::wstring file(LONGEST_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, file.data(), LONGEST_PATH);
    if (length == 0) {
        const auto code = static_cast<int>(GetLastError());
        throw std::system_error(code, std::system_category(), "cannot find the program's file");
    }
    file.resize(length);
    return std::filesystem::path(file).parent_path();
}

} // namespace vesko::platform
