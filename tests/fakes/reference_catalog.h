#pragma once

/// Generates the catalogue and the playlist on which speed is measured: as large as the lists that providers
/// sell.
///
/// Their addresses hold `SERVER_PLACEHOLDER`, which `XtreamServer` replaces with its own.

#include "fakes/xtream_catalog.h"

#include <cstdint>
#include <string>

namespace vesko::test {

struct ReferenceOptions {
    /// Multiplies the number of titles.
    double scale = 1.0;
    std::uint64_t seed = 1;
};

/// 100,000 films (a quarter are further versions of another, three in ten have a synopsis), 20,000 series and
/// 30,000 channels in 300 categories: about 80 MB of JSON. Every series has the same two seasons.
XtreamReplies reference_catalog(ReferenceOptions options = {});

/// 500,000 entries, three quarters of them episodes: about 120 MiB once served.
std::string reference_playlist(ReferenceOptions options = {});

} // namespace vesko::test
