#pragma once

/// Looks up a whole list of titles, and carries on after isolated failures.

#include "vesko_play/services/metadata/config.h"
#include "vesko_play/services/metadata/metadata_finder.h"
#include "vesko_play/services/metadata/models.h"
#include "vesko_play/services/metadata/repository.h"

#include <functional>
#include <span>

namespace vesko::metadata {

/// Answers what it can with one read of the cache, and the rest on a few threads. `on_match` gets each entry
/// that has a match, on the calling thread.
CatalogEnrichmentResult enrich_batch(std::span<Json> entries, const MetadataConfig& config,
                                     const MetadataRepository& repository, MetadataFinder& finder,
                                     const std::function<void(Json&, const MetadataMatch&)>& on_match);

} // namespace vesko::metadata
