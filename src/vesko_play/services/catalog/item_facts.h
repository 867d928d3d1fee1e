#pragma once

/// What is worked out once for each record, so that filtering, ordering and ranking never read its texts.

#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/catalog/genres.h"
#include "vesko_play/services/catalog/shared_text.h"
#include "vesko_play/services/catalog/title_versions.h"

namespace vesko {

/// A new fact is a member here and a line in `derive_facts`. Facts lie side by side in memory: keep them
/// small.
struct ItemFacts {
    VersionFacts version;         ///< Its work and its priority among the versions of that work.
    SharedText folded_title;      ///< `title`, else `name`, case-folded.
    SharedText category;          ///< The `category_value` of `provider_category`, else of `genre`.
    GenreMask genres = 0;         ///< Of `content_item_genres`.
    GenreMask related_genres = 0; ///< Derived afresh, together with those that `genre` gives by itself.
    bool unlisted_genres = false; ///< It stores a genre that is not in `GENRE_NAMES`, and so not in `genres`.
    bool adult = false;           ///< `is_adult_item`.

    friend bool operator==(const ItemFacts&, const ItemFacts&) = default;
};

/// A pure function of the record; safe on any thread.
[[nodiscard]] ItemFacts derive_facts(const CatalogItem& item);

} // namespace vesko
