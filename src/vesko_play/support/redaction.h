#pragma once

/// The last guard against a secret reaching a log.

#include <string>
#include <string_view>

namespace vesko {

/// Masks user information in addresses, the credentials in stream paths, authorisation values, and whatever
/// is assigned to a key such as "password" or "access_token". Masked text comes back unchanged.
std::string redact_sensitive_text(std::string_view message);

} // namespace vesko
