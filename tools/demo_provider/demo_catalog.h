#pragma once

/// Puts a believable catalogue on the stand-in provider: the invented titles of titles.json, pictures and
/// video.

#include "fakes/metadata_sources.h"
#include "fakes/xtream_server.h"

namespace vesko::demo {

enum class CatalogSize {
    Small,
    /// The generated catalogue and playlist on which speed is measured.
    Reference,
};

/// The small catalogue comes as a playlist too, whose titles have no synopsis of their own, and its series
/// are known to the stand-in TVmaze.
void serve_demo(test::XtreamServer& server, test::MetadataSources& sources, CatalogSize size);

} // namespace vesko::demo
