#pragma once

/// The playback history of every source, in one SQLite file that holds no title and no address.

#include "vesko_play/services/library/watch_progress.h"
#include "vesko_play/support/clock.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vesko {

/// What the account holds for some progress keys: a record, or nothing for an entry that was removed.
using SyncedProgress = std::map<std::string, std::optional<ProgressRecord>>;

/// Usable from any thread. With a blank fingerprint or key an operation does nothing. Writes throw
/// `sqlite::DatabaseError` and then change nothing.
class WatchProgressStore {
public:
    static constexpr std::string_view FILE_NAME = "watch-progress.sqlite3";

    /// Nothing is opened or created yet.
    WatchProgressStore(std::filesystem::path file, const Clock& clock);

    /// A history that cannot be read comes back empty.
    ProgressRecords load_source(std::string_view source_fingerprint) const;

    /// Throws where `load_source` gives up, for callers that would take an empty history for a removal.
    ProgressRecords read_source(std::string_view source_fingerprint) const;

    /// Stamps the entry with the present time, which it gives back (0 where nothing is saved). A watched
    /// title stays watched unless `restart` is set, which is then remembered until the title is finished
    /// again or synchronised.
    std::int64_t save(std::string_view source_fingerprint, std::string_view content_key,
                      std::int64_t position_ms, std::int64_t duration_ms, bool completed,
                      bool restart = false) const;

    /// Takes the account's values as they are, time included, in one transaction.
    void save_synced(std::string_view source_fingerprint, const SyncedProgress& entries) const;

    /// Puts each entry kept under a former key of `moves` under its present key, in one transaction. Where
    /// the present key has an entry already, both stay where they are. Returns the moves made.
    std::map<std::string, std::string> move(std::string_view source_fingerprint,
                                            const std::map<std::string, std::string>& moves) const;

    void remove(std::string_view source_fingerprint, std::string_view content_key) const;
    void clear_source(std::string_view source_fingerprint) const;

    /// Changes when the file is lost and made anew, which tells that apart from the removal of every entry.
    std::string file_token() const;

private:
    std::filesystem::path path_;
    const Clock& clock_;
};

} // namespace vesko
