#pragma once

/// Tells what a playlist entry is, since a playlist has no structure that says so.

#include "vesko_play/services/providers/m3u_scanner.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesko::m3u {

enum class EntryKind { Series, Movie, Channel };

/// By the entry's explicit type; else by an episode marker in its title; else by its group and its address.
EntryKind classify(const M3UEntry& entry);

struct EpisodeIdentity {
    std::string series_title;
    std::int64_t season = 1;
    std::int64_t episode = 1;

    friend bool operator==(const EpisodeIdentity&, const EpisodeIdentity&) = default;
};

/// Reads "Show S01E02", "Show 1x02" and "Show T01E02". A title without a marker is a series' first episode.
EpisodeIdentity episode_identity(std::string_view title);

} // namespace vesko::m3u
