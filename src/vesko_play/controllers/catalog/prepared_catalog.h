#pragma once

/// A catalogue organised away from the GUI thread, so that publishing it only takes things over.

#include "vesko_play/controllers/catalog/catalog_dependencies.h"
#include "vesko_play/controllers/catalog/catalog_state.h"
#include "vesko_play/controllers/catalog/ranked_recommendations.h"
#include "vesko_play/services/browsing/catalog_page_cache.h"
#include "vesko_play/services/browsing/search_index.h"
#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/catalog/category_options.h"
#include "vesko_play/services/library/renamed_entries.h"
#include "vesko_play/services/library/watch_progress.h"
#include "vesko_play/services/rankings/vesko_trending.h"

#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

inline constexpr int DEFAULT_PAGE_SIZE = 24;

/// What the screen of films, or of series, opens with.
struct PreparedSection {
    std::optional<Position> featured;
    std::vector<RankingEntry> trending;
    std::shared_ptr<CatalogPageCache> pages = std::make_shared<CatalogPageCache>(ItemList());
    CatalogPage first_page;
};

/// The options as the interface reads them. Made where the options are built, off the GUI thread: a
/// catalogue's hundreds of categories take milliseconds to turn into variants.
[[nodiscard]] QVariantList category_variants(const std::vector<CategoryOption>& options);

struct PreparedIndexes {
    QVariantList movie_categories = category_variants(build_content_category_options({}));
    QVariantList series_categories = category_variants(build_content_category_options({}));
    QVariantList channel_categories = category_variants(build_category_options({}, &CatalogItem::category));
    std::shared_ptr<const DeferredSearchIndex> search_index = std::make_shared<DeferredSearchIndex>();
};

/// The default one is the state without a source.
struct PreparedCatalog {
    Catalog catalog = demonstration_catalog();
    std::string fingerprint;
    IdentityMaps identities;
    ProgressRecords progress_records;
    /// As the store held them at this revision of it, under their present identifiers.
    Favorites favorites;
    std::uint64_t favorites_revision = 0;
    /// What of the stores was kept under a former identifier of a renamed title, and shows under the present
    /// one, and what shows nowhere, as their evidence places them. The stores still hold it as it was.
    RenamedEntries renamed;
    /// What each stored entry was saved for, as `renamed` leaves it.
    EntryEvidence evidence;
    /// False where it could not be read: each entry's is then `unknown`.
    bool evidence_read = true;
    /// The lookups of this list that placing an entry needs; nothing for a list that does not say which
    /// identifiers name titles, which places no entry.
    std::shared_ptr<const TitleIndex> title_index;
    /// Where the titles of the list on show before stand in this one, for a player opened on it.
    std::shared_ptr<const FormerListKeys> former_keys;
    /// Nothing where the rows are to be ranked at publication.
    std::optional<RankedRecommendations> recommendations;
    PreparedSection movies;
    PreparedSection series;
    std::vector<Position> recent_additions;
    std::vector<RankingEntry> vesko_trending;
    PreparedIndexes indexes;
    /// The search index is yet to be built: after publication, or by the first search.
    bool search_index_deferred = false;
};

/// Runs a read of the favourite, progress and evidence stores after every write queued for them so far, and
/// returns once it has run.
using ReadAfterQueuedWrites = std::function<void(const std::function<void()>& read)>;

/// Safe on any thread but that of the writes. It advances the source's featured rotation. The stores are read
/// through `after_queued_writes`. `former` is the index of the list on show of the same source, if any.
PreparedCatalog prepare_catalog(CatalogBundle bundle, std::string_view fingerprint, bool defer_search_index,
                                const CatalogDependencies& dependencies,
                                const ReadAfterQueuedWrites& after_queued_writes,
                                std::shared_ptr<const TitleIndex> former = nullptr);

} // namespace vesko
