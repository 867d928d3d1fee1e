#include "vesko_play/controllers/catalog/prepared_catalog.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/browsing/featured_titles.h"
#include "vesko_play/services/browsing/recent_additions.h"
#include "vesko_play/services/catalog/catalog_decoration.h"
#include "vesko_play/services/library/entry_evidence.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/renamed_entries.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/services/metadata/metadata_service.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/parallel.h"
#include "vesko_play/support/sqlite.h"
#include "vesko_play/support/text.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace vesko {
namespace {

constexpr Logger LOG("vesko_play.controllers.catalog_controller");

/// A damaged or locked cache costs the catalogue its public metadata, and nothing more.
void merge_cached_metadata(CatalogBundle& bundle, const metadata::MetadataService& service)
{
    try {
        service.aplicar_cache_catalogo(bundle);
    } catch (const sqlite::DatabaseError&) {
        LOG.write(LogLevel::Warning, "O cache de metadados não pôde ser lido.", std::current_exception());
    }
}

std::optional<Position> choose_featured(const PreparedCatalog& prepared, ItemKind kind,
                                        const FeaturedRotationStore& store)
{
    const auto index = choose_recent_featured(prepared.catalog.list(kind), store, prepared.fingerprint,
                                              content_type_of(kind));
    return index ? std::optional(Position{kind, *index}) : std::nullopt;
}

void prepare_grid(PreparedSection& section, const ItemList& items)
{
    section.pages = std::make_shared<CatalogPageCache>(items);
    section.first_page = section.pages->page(0, DEFAULT_PAGE_SIZE);
}

/// Taken before the list: a write begun after it moves it, and the list is read again at publication.
void read_favorites(PreparedCatalog& prepared, const FavoriteStore& store)
{
    prepared.favorites_revision = store.revision();
    prepared.favorites = store.load_source(prepared.fingerprint);
}

/// Evidence that cannot be read is not the lack of it, which marks the entries of an earlier version.
void read_evidence(PreparedCatalog& prepared, const EntryEvidenceStore& store)
{
    try {
        prepared.evidence = store.load_source(prepared.fingerprint);
    } catch (const sqlite::DatabaseError&) {
        LOG.write(LogLevel::Warning, "O que cada título salvo identifica não pôde ser lido.",
                  std::current_exception());
        prepared.evidence_read = false;
    }
}

/// The stores as every write queued before the preparation leaves them: among those, the moves and the
/// evidence that the list on show queued at its publication. Read there in one go, so that no queued write
/// comes between the three. A write queued since is placed again by the move at publication.
void read_library(PreparedCatalog& prepared, const CatalogDependencies& dependencies,
                  const ReadAfterQueuedWrites& after_queued_writes)
{
    after_queued_writes([&] {
        prepared.progress_records = dependencies.progress_store.load_source(prepared.fingerprint);
        read_favorites(prepared, dependencies.favorite_store);
        read_evidence(prepared, dependencies.evidence_store);
    });
}

/// Each stored entry shows where its evidence places it: under the present identifier of a renamed title, or
/// nowhere. The stores follow once the catalogue is published, after every save queued until then. A list
/// that does not say which identifiers name titles places nothing.
void place_entries(PreparedCatalog& prepared, bool identities_marked, const TitleIndex* former)
{
    if (!identities_marked) {
        return;
    }
    auto index = std::make_shared<const TitleIndex>(prepared.catalog);
    if (!prepared.progress_records.empty() || !prepared.favorites.empty()) {
        prepared.renamed = find_renamed_entries(prepared.identities, *index, prepared.progress_records,
                                                prepared.favorites, prepared.evidence);
        move_renamed_progress(prepared.progress_records, prepared.renamed.progress);
        prepared.favorites =
            FavoriteStore::renamed(std::move(prepared.favorites), prepared.renamed.favorites);
        for (const std::string& key : prepared.renamed.withheld_progress) {
            prepared.progress_records.erase(key);
        }
        for (const EvidenceKey& key : prepared.renamed.evidence.erased) {
            prepared.evidence.erase(key);
        }
        for (const auto& [key, evidence] : prepared.renamed.evidence.recorded) {
            prepared.evidence.insert_or_assign(key, evidence);
        }
    }
    if (former != nullptr) {
        prepared.former_keys =
            std::make_shared<const FormerListKeys>(former->catalog(), prepared.identities, *index);
    }
    prepared.title_index = std::move(index);
}

void rank_recommendations(PreparedCatalog& prepared)
{
    OpenSource source{std::move(prepared.catalog), std::move(prepared.identities)};
    prepared.recommendations =
        rank_recommendations_ahead(source, prepared.progress_records, prepared.favorites);
    prepared.catalog = std::move(source.catalog);
    prepared.identities = std::move(source.identities);
}

} // namespace

PreparedCatalog prepare_catalog(CatalogBundle bundle, std::string_view fingerprint, bool defer_search_index,
                                const CatalogDependencies& dependencies,
                                const ReadAfterQueuedWrites& after_queued_writes,
                                std::shared_ptr<const TitleIndex> former)
{
    const bool identities_marked = bundle.identities_marked;
    if (dependencies.metadata_service != nullptr) {
        merge_cached_metadata(bundle, *dependencies.metadata_service);
    }
    PreparedCatalog prepared;
    prepared.fingerprint = text::trim(fingerprint);
    prepared.catalog = decorate_catalog(std::move(bundle));
    prepared.search_index_deferred = defer_search_index;

    const Catalog& catalog = prepared.catalog;
    PreparedIndexes& indexes = prepared.indexes;
    indexes.search_index = std::make_shared<DeferredSearchIndex>(catalog);
    const auto trending = [&](ItemKind kind) {
        return build_vesko_trending_for_type(catalog, kind, prepared.fingerprint, dependencies.clock);
    };

    // Each task only reads the catalogue, and writes members that no other one does.
    run_side_by_side({
        [&] { prepared.identities = IdentityMaps(catalog); },
        [&] { prepare_grid(prepared.movies, catalog.movies); },
        [&] { prepare_grid(prepared.series, catalog.series); },
        [&] { prepared.recent_additions = recent_additions(catalog, dependencies.clock); },
        [&] { prepared.movies.trending = trending(ItemKind::Movie); },
        [&] { prepared.series.trending = trending(ItemKind::Series); },
        [&] {
            prepared.movies.featured =
                choose_featured(prepared, ItemKind::Movie, dependencies.featured_store);
        },
        [&] {
            prepared.series.featured =
                choose_featured(prepared, ItemKind::Series, dependencies.featured_store);
        },
        [&] { indexes.movie_categories = category_variants(build_content_category_options(catalog.movies)); },
        [&] {
            indexes.series_categories = category_variants(build_content_category_options(catalog.series));
        },
        [&] {
            indexes.channel_categories =
                category_variants(build_category_options(catalog.channels, &CatalogItem::category));
        },
        [&] { read_library(prepared, dependencies, after_queued_writes); },
    });
    if (!prepared.evidence_read) {
        prepared.evidence = unknown_evidence(prepared.progress_records, prepared.favorites);
    }
    place_entries(prepared, identities_marked, former.get());
    // The last holder of the former list's snapshot, here rather than on the GUI thread.
    former.reset();
    rank_recommendations(prepared);
    prepared.vesko_trending = combine_vesko_trending(prepared.movies.trending, prepared.series.trending);
    if (!defer_search_index) {
        static_cast<void>(indexes.search_index->get());
    }
    return prepared;
}

QVariantList category_variants(const std::vector<CategoryOption>& options)
{
    return to_variant(category_options_to_json(options)).toList();
}

} // namespace vesko
