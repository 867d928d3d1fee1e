#pragma once

/// The least that loading could take on this computer: reading the JSON once, on one thread, and keeping
/// nothing.

#include "fakes/xtream_catalog.h"

#include <filesystem>

namespace vesko::bench {

/// Milliseconds to parse the provider's replies.
double parsing_floor(const test::XtreamReplies& replies);

/// Milliseconds to inflate and parse a snapshot file of the current user.
double snapshot_floor(const std::filesystem::path& snapshot);

} // namespace vesko::bench
