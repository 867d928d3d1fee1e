#pragma once

/// Puts a believable catalogue on the stand-in provider: the invented titles of titles.json, pictures and
/// video.

#include "fakes/xtream_server.h"

namespace vesko::demo {

enum class CatalogSize {
    Small,
    /// The generated catalogue and playlist on which speed is measured.
    Reference,
};

void serve_demo(test::XtreamServer& server, CatalogSize size);

} // namespace vesko::demo
