#pragma once

/// Puts public metadata into catalogue records without overwriting what the provider supplied.

#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/metadata/models.h"
#include "vesko_play/support/clock.h"
#include "vesko_play/support/value.h"

#include <optional>

namespace vesko::metadata {

/// Fills the gaps in synopsis, poster (an http or https one only), year and status, adds genres and synopsis
/// to the keywords, stores the source's own values and marks the item as checked. Applying a match again
/// changes nothing.
void apply_metadata(CatalogItem& item, const MetadataMatch& match, const Clock& clock);

/// The same for a JSON object, whose other keys keep their values, types and order.
void apply_metadata(Json& item, const MetadataMatch& match, const Clock& clock);

/// What a lookup learnt about one item. It holds nothing of the item itself, so it can be applied to a record
/// that has changed since the lookup began.
struct ItemLookup {
    /// False when nothing could be asked: metadata is off, the title blank, or a setting forbids the lookup.
    bool checked = false;
    std::optional<MetadataMatch> match{};
};

/// Ends the item's loading state, and merges the match when there is one.
void apply_lookup(CatalogItem& item, const ItemLookup& lookup, const Clock& clock);

} // namespace vesko::metadata
