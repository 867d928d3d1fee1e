#include "vesko_play/platform/credential_vault.h"

#include "vesko_play/platform/windows/split_vault.h"
#include "vesko_play/support/windows/wide_text.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <wincred.h>

namespace vesko::platform {
namespace {

/// What one credential holds since Windows 7. Some headers still state the older, smaller limit.
constexpr std::size_t CREDENTIAL_LIMIT = 2560;

std::wstring target_name(std::string_view account)
{
    return to_wide(KEYRING_SERVICE) + L'/' + to_wide(account);
}

/// One generic credential an entry, kept on this computer only.
class Credentials final : public CredentialVault {
public:
    VaultEntry read(std::string_view account) override
    {
        const std::wstring target = target_name(account);
        CREDENTIALW* found = nullptr;
        if (CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &found) == FALSE) {
            return {GetLastError() == ERROR_NOT_FOUND ? VaultStatus::Absent : VaultStatus::Failed};
        }
        const std::unique_ptr<CREDENTIALW, decltype(&CredFree)> owner(found, &CredFree);
        return {VaultStatus::Found,
                std::string(found->CredentialBlob, found->CredentialBlob + found->CredentialBlobSize)};
    }

    bool write(std::string_view account, std::string_view secret) override
    {
        std::wstring target = target_name(account);
        std::wstring user = to_wide(account);
        std::string blob(secret);
        CREDENTIALW credential{.Type = CRED_TYPE_GENERIC,
                               .TargetName = target.data(),
                               .CredentialBlobSize = static_cast<DWORD>(blob.size()),
                               .CredentialBlob = reinterpret_cast<BYTE*>(blob.data()),
                               .Persist = CRED_PERSIST_LOCAL_MACHINE,
                               .UserName = user.data()};
        return CredWriteW(&credential, 0) != FALSE;
    }

    bool remove(std::string_view account) override
    {
        const std::wstring target = target_name(account);
        return CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0) != FALSE
               || GetLastError() == ERROR_NOT_FOUND;
    }
};

/// Keeps out the other threads, and the other copies of the program on this desktop.
class VaultLock {
public:
    VaultLock() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\Vesko Play vault"), &CloseHandle)
    {
        // A holder that died has left the entries in order.
        const DWORD outcome = mutex_ ? WaitForSingleObject(mutex_.get(), INFINITE) : WAIT_FAILED;
        held_ = outcome == WAIT_OBJECT_0 || outcome == WAIT_ABANDONED;
    }
    VaultLock(const VaultLock&) = delete;
    VaultLock& operator=(const VaultLock&) = delete;
    ~VaultLock()
    {
        if (held_) {
            ReleaseMutex(mutex_.get());
        }
    }

    bool held() const { return held_; }

private:
    std::unique_ptr<void, decltype(&CloseHandle)> mutex_;
    bool held_ = false;
};

/// The Credential Manager. Six full profiles outgrow one credential, so long secrets are split.
class CredentialManagerVault final : public CredentialVault {
public:
    VaultEntry read(std::string_view account) override
    {
        const VaultLock lock;
        return lock.held() ? secrets_.read(account) : VaultEntry{VaultStatus::Failed};
    }

    bool write(std::string_view account, std::string_view secret) override
    {
        const VaultLock lock;
        return lock.held() && secrets_.write(account, secret);
    }

    bool remove(std::string_view account) override
    {
        const VaultLock lock;
        return lock.held() && secrets_.remove(account);
    }

private:
    Credentials credentials_;
    SplitVault secrets_{credentials_, CREDENTIAL_LIMIT};
};

} // namespace

std::unique_ptr<CredentialVault> open_credential_vault(const std::filesystem::path& /*data_folder*/)
{
    return std::make_unique<CredentialManagerVault>();
}

} // namespace vesko::platform
