#pragma once

/// Playable streams for the stand-in provider, each made when it is first asked for.

#include "fakes/xtream_server.h"

#include <chrono>
#include <functional>
#include <set>
#include <string>

namespace vesko::test {

struct MediaOptions {
    /// Of every film and episode.
    std::chrono::seconds clip_length{60};
    /// The stream ids that answer 404.
    std::set<std::string> dead;
    /// The JPEG that a stream shows. Without it, all streams share one test pattern.
    std::function<std::string(const StreamRequest&)> picture;
};

/// From now on `server` answers films and episodes with an MP4 file that takes range requests, and channels
/// with an endless transport stream or, when their extension is "m3u8", with a live HLS playlist.
void serve_media(XtreamServer& server, MediaOptions options = {});

} // namespace vesko::test
