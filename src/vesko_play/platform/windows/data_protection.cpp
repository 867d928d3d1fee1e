#include "vesko_play/platform/data_protection.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <wincrypt.h>

#include <system_error>
#include <utility>

namespace vesko::platform {
namespace {

[[noreturn]] void fail(DWORD code)
{
    throw std::system_error(static_cast<int>(code), std::system_category(),
                            "Não foi possível proteger o cache.");
}

/// `call` is `CryptProtectData` or `CryptUnprotectData`, which take the same arguments.
template <class Call>
std::string transform(Call call, std::string_view bytes)
{
    if (!std::in_range<DWORD>(bytes.size())) {
        fail(ERROR_ARITHMETIC_OVERFLOW);
    }
    DATA_BLOB input{.cbData = static_cast<DWORD>(bytes.size()),
                    .pbData = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))}; // only read
    DATA_BLOB output{};
    if (call(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output) == FALSE) {
        fail(GetLastError());
    }
    const std::unique_ptr<BYTE, decltype(&LocalFree)> owner(output.pbData, &LocalFree);
    return {reinterpret_cast<const char*>(output.pbData), output.cbData};
}

/// The data-protection API, whose key Windows keeps for the current user.
class UserKeyProtection final : public DataProtection {
public:
    std::string protect(std::string_view plain) override { return transform(CryptProtectData, plain); }

    std::string unprotect(std::string_view protected_bytes) override
    {
        return transform(CryptUnprotectData, protected_bytes);
    }
};

} // namespace

std::unique_ptr<DataProtection> open_data_protection(CredentialVault& /*vault*/)
{
    return std::make_unique<UserKeyProtection>();
}

} // namespace vesko::platform
