#pragma once

/// Asks the vendor's server whether a newer release is out. It never downloads one.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace vesko {

class HttpClient;

struct UpdateCheckResult {
    /// The neutral outcome of every check that could not be made or trusted.
    static UpdateCheckResult cannot_check(std::string current_version);

    bool available = false;
    std::string current_version;
    std::string latest_version;
    std::string download_url; ///< this and the next two only when `available`
    std::string sha256;
    std::int64_t size_bytes = 0;
    std::string message;
};

class UpdateService {
public:
    UpdateService(const HttpClient& http, std::string_view api_url,
                  std::chrono::milliseconds timeout = std::chrono::seconds(4));

    /// Makes one blocking request, on any thread.
    UpdateCheckResult check(const std::string& current_version) const;

private:
    bool trusted_download_url(std::string_view candidate) const;

    const HttpClient& http_;
    std::string api_url_;
    std::chrono::milliseconds timeout_;
};

} // namespace vesko
