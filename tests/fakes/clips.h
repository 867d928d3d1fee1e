#pragma once

/// Real video, made with ffmpeg: H.264 with a silent AAC track. Failures are `std::runtime_error`s.

#include <chrono>
#include <string>
#include <string_view>

namespace vesko::test {

/// Every clip repeats a loop of this length.
inline constexpr std::chrono::seconds LOOP_LENGTH{4};

// `picture` holds the bytes of a JPEG for the camera to drift over. Without one, the clip is a small test
// pattern.

/// The bytes of an MP4 file.
std::string make_clip(std::chrono::seconds length, std::string_view picture = {});

/// One loop as an MPEG transport stream.
std::string make_transport_loop(std::string_view picture = {});

/// The loop's turn number `turn`: its time stamps and counters go on where the turn before left off.
std::string continue_transport_loop(std::string loop, long turn);

} // namespace vesko::test
