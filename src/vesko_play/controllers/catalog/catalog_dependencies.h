#pragma once

/// What the catalogue controller works with.

#include <chrono>
#include <filesystem>

class QThreadPool;

namespace vesko {

class CatalogService;
class EntryEvidenceStore;
class Clock;
class FavoriteStore;
class FeaturedRotationStore;
class MovieDetailsCache;
class WatchProgressStore;

namespace metadata {
class MetadataService;
}

/// The pace of the metadata prefetch.
struct PrefetchDelays {
    std::chrono::milliseconds first{3500};
    std::chrono::milliseconds while_busy{800};
    std::chrono::milliseconds between_jobs{1800};
};

/// Each collaborator must outlive the controller and the jobs that it leaves on `thread_pool`.
struct CatalogDependencies {
    CatalogService& catalog_service; ///< Holds the provider session of the catalogue on show.
    QThreadPool& thread_pool;
    WatchProgressStore& progress_store;
    FavoriteStore& favorite_store;
    EntryEvidenceStore& evidence_store; ///< What each entry of the two stores was saved for.
    FeaturedRotationStore& featured_store;
    const Clock& clock;
    std::filesystem::path sync_database{};                 ///< Opened only while an account profile is.
    metadata::MetadataService* metadata_service = nullptr; ///< Without one, cards get no public metadata.
    MovieDetailsCache* movie_details_cache = nullptr;      ///< Without one, the provider is always asked.
    /// How long the work that follows a publication leaves the first screen alone.
    std::chrono::milliseconds follow_up_delay{1500};
    std::chrono::milliseconds sync_interval{20'000};
    PrefetchDelays prefetch_delays{};
};

} // namespace vesko
