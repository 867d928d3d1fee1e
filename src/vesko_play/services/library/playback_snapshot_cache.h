#pragma once

/// Keeps the whole catalogue of each source in one protected file, so that a profile opens without its
/// provider.

#include "vesko_play/platform/data_protection.h"
#include "vesko_play/services/catalog/catalog.h"
#include "vesko_play/services/catalog/catalog_bundle.h"
#include "vesko_play/services/catalog/catalog_document.h"
#include "vesko_play/support/clock.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace vesko {

/// An older list is stale: it still opens, and is downloaded again in the background.
inline constexpr std::int64_t MAX_CACHE_AGE_SECONDS = 86'400;
/// An older snapshot no longer opens a profile.
inline constexpr std::int64_t MAX_STARTUP_CACHE_AGE_SECONDS = 604'800;

/// It has no state of its own and may be used from any thread. Of overlapping saves, the last to finish wins.
class PlaybackSnapshotCache {
public:
    /// The files go in "snapshots" inside `cache_folder`; nothing is created before the first save.
    PlaybackSnapshotCache(const std::filesystem::path& cache_folder, platform::DataProtection& protection,
                          const Clock& clock);

    /// Nothing when the snapshot is missing, damaged, foreign, too old or dated in the future. Never throws.
    [[nodiscard]] std::optional<CatalogBundle>
    load_fresh(std::string_view fingerprint, std::int64_t max_age_seconds = MAX_CACHE_AGE_SECONDS,
               ReadRecords records = ReadRecords::AsStored) const;

    /// Throws `std::system_error` when it cannot protect or write; the former snapshot then stays.
    void save(const Catalog& catalog, std::string_view fingerprint) const;

    /// True when no snapshot of the source remains.
    bool remove(std::string_view fingerprint) const;

    [[nodiscard]] std::filesystem::path snapshot_path(std::string_view fingerprint) const;

private:
    std::optional<CatalogBundle> read(std::string_view fingerprint, std::int64_t max_age_seconds,
                                      ReadRecords records) const;
    void upgrade(const std::filesystem::path& path, std::string_view legacy_data) const;

    std::filesystem::path cache_directory_;
    platform::DataProtection& protection_;
    const Clock& clock_;
};

} // namespace vesko
