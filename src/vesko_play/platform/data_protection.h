#pragma once
/// Encryption of cached data so that only the current user can read it back.

#include <memory>
#include <string>
#include <string_view>

namespace vesko::platform {

class CredentialVault;

/// Usable from any thread. Both operations fail with `std::system_error`.
class DataProtection {
public:
    DataProtection() = default;
    DataProtection(const DataProtection&) = delete;
    DataProtection& operator=(const DataProtection&) = delete;
    virtual ~DataProtection() = default;

    virtual std::string protect(std::string_view plain) = 0;
    /// Fails for data that was changed or that another user protected.
    virtual std::string unprotect(std::string_view protected_bytes) = 0;
};

/// The system's data protection. It may keep its key in `vault`, which must outlive it.
std::unique_ptr<DataProtection> open_data_protection(CredentialVault& vault);

} // namespace vesko::platform
