#pragma once

/// What is worked out once for each record, so that filtering, ordering and ranking never read its texts.

#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/services/catalog/genre_keys.h"
#include "vesko_play/services/catalog/genres.h"
#include "vesko_play/services/catalog/ordering_facts.h"
#include "vesko_play/services/catalog/shared_text.h"
#include "vesko_play/services/catalog/title_versions.h"

#include <cstdint>

namespace vesko {

/// A new fact is a member here and a line in `derive_facts`. Facts lie side by side in memory: keep them
/// small.
struct ItemFacts {
    VersionFacts version; ///< Its work and its priority among the versions of that work.
    OrderingFacts order;
    GenreKeys genre_keys;
    std::uint64_t title_prefix = 0; ///< The first bytes of `title_order`, as a number that sorts like them.
    /// The `text::collation_key` of `title`, else `name`, then a zero byte and that text case-folded, which
    /// decides between titles that the collation finds alike: a key holds no zero byte. One text, since a
    /// catalogue holds one for each title.
    SharedText title_order;
    SharedText category;          ///< The `category_value` of `provider_category`, else of `genre`.
    GenreMask genres = 0;         ///< Of `content_item_genres`.
    GenreMask related_genres = 0; ///< Derived afresh, together with those that `genre` gives by itself.
    std::uint32_t identity_digest = 0;
    bool has_title = false;       ///< `title` is not empty.
    bool titled = false;          ///< `title`, else `name`, is not blank.
    bool unlisted_genres = false; ///< It stores a genre that is not in `GENRE_NAMES`, and so not in `genres`.
    bool adult = false;           ///< `is_adult_item`.

    friend bool operator==(const ItemFacts&, const ItemFacts&) = default;
};

/// A digest of `id`, else of `provider_id`; 0 only when both are empty. Equal digests prove nothing.
[[nodiscard]] std::uint32_t identity_digest(const CatalogItem& item);

/// A pure function of the record; safe on any thread.
[[nodiscard]] ItemFacts derive_facts(const CatalogItem& item);

} // namespace vesko
