#pragma once

/// What a receiver is asked to play.

#include "vesko_play/support/value.h"

#include <string>
#include <string_view>
#include <vector>

namespace vesko::cast {

struct Media {
    std::string url;
    std::string title;
    double position = 0; ///< in seconds; a live stream has none
    bool autoplay = true;
    bool live = false;
};

/// Receivers fetch http and https only.
bool is_castable(std::string_view url);

/// The MIME type that the address's extension suggests.
std::string_view media_type(std::string_view url);

/// The addresses to try for a channel: its HLS form first, where it has one.
std::vector<std::string> live_candidates(std::string_view url);

Json load_request(const Media& media);

} // namespace vesko::cast
