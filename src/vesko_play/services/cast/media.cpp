/*
 * Works from a media address to what a receiver is told: whether it can be cast, its MIME type,
 * the alternative addresses of a live channel, and the LOAD request that carries them. The
 * functions keep no state.
 */
#include "vesko_play/services/cast/media.h"

#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <fmt/format.h>

#include <algorithm>

namespace vesko::cast {
namespace {

constexpr std::pair<std::string_view, std::string_view> MEDIA_TYPES[] = {
    {"m3u8", "application/x-mpegurl"},
    {"mpd", "application/dash+xml"},
    {"ts", "video/mp2t"},
    {"webm", "video/webm"},
    {"mkv", "video/x-matroska"},
};
constexpr std::string_view DEFAULT_MEDIA_TYPE = "video/mp4";

} // namespace

bool is_castable(std::string_view url)
{
    return url::split(url).is_http();
}

std::string_view media_type(std::string_view url)
{
    std::string_view path = url::split(url).path;
    // Cuts parameters off the last segment only: "/a/b.ts;x=1" becomes "/a/b.ts". Without a slash,
    // npos + 1 wraps to 0 and the search covers the whole path.
    path = path.substr(0, path.find(';', path.rfind('/') + 1));
    const std::string extension = text::ascii_lower(path.substr(path.rfind('.') + 1));
    for (const auto& [known, type] : MEDIA_TYPES) {
        if (known == extension) {
            return type;
        }
    }
    return DEFAULT_MEDIA_TYPE;
}

std::vector<std::string> live_candidates(std::string_view url)
{
    const std::string_view head = url.substr(0, url.find_first_of("?#"));
    const std::string lower = text::ascii_lower(head);
    const auto twin = [&](std::string_view extension) {
        return fmt::format("{}{}{}", head.substr(0, head.rfind('.')), extension, url.substr(head.size()));
    };
    if (lower.ends_with(".ts")) {
        return {twin(".m3u8"), std::string(url)};
    }
    if (lower.ends_with(".m3u8")) {
        return {std::string(url), twin(".ts")};
    }
    return {std::string(url)};
}

Json load_request(const Media& media)
{
    Json request{{"type", "LOAD"},
                 {"media",
                  {{"contentId", media.url},
                   {"contentType", media_type(media.url)},
                   {"streamType", media.live ? "LIVE" : "BUFFERED"},
                   {"metadata", {{"metadataType", 0}, {"title", media.title}}}}},
                 {"autoplay", media.autoplay}};
    if (!media.live) {
        // A negative position starts at 0; a live stream gets no start time.
        request["currentTime"] = std::max(0.0, media.position);
    }
    return request;
}

} // namespace vesko::cast
