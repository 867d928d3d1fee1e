/*
 * Identifies the computer by the GUID Windows keeps in the registry and by its DNS host name,
 * either of which is an empty string if its call fails.
 */
#include "vesko_play/platform/device.h"

#include "vesko_play/support/windows/wide_text.h"

#include <windows.h>

#include <array>

namespace vesko::platform {

std::string machine_id()
{
    std::array<wchar_t, 64> guid{};
    // Counted in bytes, as the registry does. `RegGetValueW` also sees to the terminating null.
    DWORD bytes = sizeof(guid);
    const LSTATUS status = RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography",
                                        L"MachineGuid", RRF_RT_REG_SZ, nullptr, guid.data(), &bytes);
    return status == ERROR_SUCCESS ? from_wide(guid.data()) : "";
}

std::string computer_name()
{
    std::array<wchar_t, 256> name{};
    // Counted in characters, unlike the size above. A name that does not fit fails the call rather
    // than being cut.
    auto length = static_cast<DWORD>(name.size());
    return GetComputerNameExW(ComputerNameDnsHostname, name.data(), &length) != FALSE ? from_wide(name.data())
                                                                                      : "";
}

} // namespace vesko::platform
