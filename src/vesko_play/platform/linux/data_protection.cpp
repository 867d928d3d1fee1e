#include "vesko_play/platform/data_protection.h"

#include "vesko_play/platform/credential_vault.h"
#include "vesko_play/support/crypto.h"

#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

namespace vesko::platform {
namespace {

constexpr std::string_view KEY_ACCOUNT = "chave-de-protecao-v1";

[[noreturn]] void fail(const char* reason)
{
    throw std::system_error(std::make_error_code(std::errc::permission_denied), reason);
}

/// AES-256-GCM under a random key that is made at the first use and kept in the vault.
class VaultKeyProtection final : public DataProtection {
public:
    explicit VaultKeyProtection(CredentialVault& vault) : vault_(vault) {}

    std::string protect(std::string_view plain) override { return crypto::encrypt(key(), plain); }

    std::string unprotect(std::string_view protected_bytes) override
    {
        std::optional<std::string> plain = crypto::decrypt(key(), protected_bytes);
        if (!plain) {
            fail("The protected data was changed or belongs to another user");
        }
        return std::move(*plain);
    }

private:
    std::string key()
    {
        const std::scoped_lock lock(mutex_);
        if (key_.empty()) {
            const VaultEntry entry = vault_.read(KEY_ACCOUNT);
            key_ = entry.status == VaultStatus::Absent ? create_key() : stored_key(entry);
        }
        return key_;
    }

    std::string create_key()
    {
        std::string key = crypto::random_bytes(crypto::KEY_SIZE);
        if (!vault_.write(KEY_ACCOUNT, crypto::base64_encode(key))) {
            fail("The vault refused the protection key");
        }
        return key;
    }

    static std::string stored_key(const VaultEntry& entry)
    {
        std::string key = crypto::base64_decode(entry.secret).value_or("");
        if (entry.status != VaultStatus::Found || key.size() != crypto::KEY_SIZE) {
            fail("The protection key could not be read from the vault");
        }
        return key;
    }

    CredentialVault& vault_;
    std::mutex mutex_;
    std::string key_;
};

} // namespace

std::unique_ptr<DataProtection> open_data_protection(CredentialVault& vault)
{
    return std::make_unique<VaultKeyProtection>(vault);
}

} // namespace vesko::platform
