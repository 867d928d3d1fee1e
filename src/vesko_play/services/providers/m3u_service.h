#pragma once

/// Reads an M3U playlist from a file or from the network.

#include "vesko_play/services/catalog/catalog_bundle.h"
#include "vesko_play/services/providers/m3u_scanner.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace vesko {

class HttpClient;

inline constexpr std::size_t MAX_PLAYLIST_BYTES = std::size_t{128} * 1024 * 1024;

class M3UService {
public:
    /// `timeout` bounds the connecting and each silence, not the whole download.
    M3UService(const HttpClient& http, std::chrono::milliseconds timeout) : http_(http), timeout_(timeout) {}

    /// Throws `InvalidPlaylistError` or `CatalogConnectionError`.
    CatalogBundle load(std::string_view origin) const;

    /// Every entry of a playlist text, in its order; they view `content`. Throws `InvalidPlaylistError` when
    /// there is none.
    static std::vector<m3u::M3UEntry> parse(std::string_view content);

    /// The file that an origin names: a "file:" URL, or a path that exists or ends in ".m3u" or ".m3u8".
    static std::optional<std::filesystem::path> local_path(std::string_view origin);

private:
    CatalogBundle download(std::string_view address) const;

    const HttpClient& http_;
    std::chrono::milliseconds timeout_;
};

} // namespace vesko
