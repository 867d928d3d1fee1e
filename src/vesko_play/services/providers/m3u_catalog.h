#pragma once

/// Assembles the catalogue of a playlist text.

#include "vesko_play/services/catalog/catalog_bundle.h"
#include "vesko_play/services/providers/m3u_items.h"

#include <string>
#include <string_view>

namespace vesko::m3u {

/// Every list is in playlist order, the episodes are gathered under their series, and no two items share an
/// id. `content` is UTF-8. Throws `InvalidPlaylistError` when it holds no entry.
CatalogBundle build_catalog(std::string_view content, std::string source_name, Origin origin);

} // namespace vesko::m3u
