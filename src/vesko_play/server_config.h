#pragma once

/// The addresses of the vendor's servers, as the settings choose them.

#include <string>
#include <string_view>

namespace vesko {

/// A reserved name: until someone sets the real one, no password can reach a stranger.
inline constexpr std::string_view SERVICE_API_URL = "https://vesko-play.invalid/api";

/// VESKO_SERVICE_API_URL when present, even empty, else SERVICE_API_URL; without trailing slashes.
std::string service_api_url();

/// VESKO_ACCOUNT_API_URL when present, else "/desktop" below the service address; without trailing slashes.
std::string account_api_url();

} // namespace vesko
