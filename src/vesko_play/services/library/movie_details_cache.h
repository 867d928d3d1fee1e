#pragma once

/// Keeps a provider's film details for a day, so that reopening a film does not ask again.

#include "vesko_play/platform/data_protection.h"
#include "vesko_play/services/catalog/catalog_item.h"
#include "vesko_play/support/clock.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace vesko {

/// Small and bounded, and usable from any thread. A failure is logged and counts as a miss or a skipped
/// write.
class MovieDetailsCache {
public:
    /// The database is "movie-details.db" in `cache_folder`; nothing is created before the first write.
    MovieDetailsCache(const std::filesystem::path& cache_folder, platform::DataProtection& protection,
                      const Clock& clock);

    /// What was saved within the last day, with exactly the keys that it had.
    [[nodiscard]] std::optional<MovieDetails> load(std::string_view fingerprint,
                                                   std::string_view provider_id) const;

    /// Stores the descriptive keys, never an address to play. Details without plot and backdrop are not kept.
    void save(std::string_view fingerprint, std::string_view provider_id, const MovieDetails& details) const;

private:
    std::filesystem::path path_;
    platform::DataProtection& protection_;
    const Clock& clock_;
};

} // namespace vesko
