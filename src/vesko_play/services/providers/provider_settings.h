#pragma once

/// How the program presents itself to providers, and how long it waits for them.

#include <chrono>
#include <string>

namespace vesko {

/// Some providers refuse a request that does not seem to come from a browser.
inline constexpr const char* XTREAM_COMPATIBLE_USER_AGENT =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/120.0 Safari/537.36";

struct ProviderSettings {
    /// The longest silence of a server.
    std::chrono::milliseconds timeout = std::chrono::seconds(20);
    /// A word that a panel's refusal page must hold beside "invalid_credentials".
    std::string panel_word;

    static ProviderSettings from_environment();
};

} // namespace vesko
