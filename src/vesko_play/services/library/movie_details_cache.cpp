/*
 * Packs the descriptive fields of a film into an encoded payload and keeps it as one SQLite row,
 * found again by a hash of source and film. `save` filters the fields, encodes them and only then
 * opens the database; `load` goes the other way and decodes after the database is closed. A call
 * that needs the database opens its own connection, so calls share only the file, the protection
 * and the clock. Age is judged on reading, while each write trims the table to its newest rows.
 */
#include "vesko_play/services/library/movie_details_cache.h"

#include "vesko_play/services/catalog/item_json.h"
#include "vesko_play/services/library/protected_payload.h"
#include "vesko_play/support/crypto.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/sqlite.h"

#include <array>
#include <chrono>

namespace vesko {
namespace {

constexpr Logger LOGGER("vesko_play.services.movie_details_cache");

constexpr int MAX_ENTRIES = 256;
constexpr std::size_t MAX_ENTRY_BYTES = 262'144;
constexpr double TTL_SECONDS = 86'400;
constexpr sqlite::Options DATABASE_OPTIONS{.journal = sqlite::Journal::Rollback,
                                           .busy_timeout = std::chrono::seconds(1)};

constexpr std::array CACHED_KEYS{
    "providerId", "title",           "plot",         "synopsisSource", "genre",   "cast",
    "director",   "releaseDate",     "year",         "rating",         "logoUrl", "backdropUrl",
    "duration",   "durationSeconds", "detailsLoaded"};

// Hashing both parts together gives films of two sources that share a provider id separate rows,
// and keeps either value from standing in the table as plain text.
std::string entry_key(std::string_view fingerprint, std::string_view provider_id)
{
    return crypto::sha256_hex(fmt::format("{}|{}", fingerprint, provider_id));
}

Json cached_fields(const MovieDetails& details)
{
    const Json all = item_to_json(details);
    Json kept = Json::object();
    for (const char* key : CACHED_KEYS) {
        // A key that the item lacks is left out rather than stored as null, so that `load` brings
        // back the same set of keys.
        if (all.contains(key)) {
            kept[key] = all[key];
        }
    }
    return kept;
}

/// The connection is closed again before anything is decoded, which may have to wait for the vault.
std::optional<std::string> fresh_payload(const std::filesystem::path& path, std::string_view key, double now)
{
    sqlite::Database database(path, DATABASE_OPTIONS);
    auto row = database.query("SELECT saved_at, payload FROM details WHERE key = ?", key);
    if (!row.next()) {
        return std::nullopt;
    }
    const double age = now - row.real(0);
    // A row saved at 1,000 is fresh up to, but not at, 87,400. A negative age, after the clock was
    // set back, counts as a miss too; the row itself stays until it is replaced or trimmed.
    return age >= 0 && age < TTL_SECONDS ? std::optional(row.text(1)) : std::nullopt;
}

void store_payload(const std::filesystem::path& path, std::string_view key, double now,
                   std::string_view payload)
{
    sqlite::Database database(path, DATABASE_OPTIONS);
    database.execute_script("CREATE TABLE IF NOT EXISTS details (key TEXT PRIMARY KEY, saved_at REAL NOT "
                            "NULL, payload BLOB NOT NULL)");
    // The insert and the trimming commit together. Saving a film again replaces its row and renews
    // `saved_at`; a new key in a table of 256 rows pushes out the one with the oldest `saved_at`.
    sqlite::Transaction transaction(database);
    database.execute("INSERT OR REPLACE INTO details VALUES (?, ?, ?)", key, now, sqlite::Blob{payload});
    database.execute(
        "DELETE FROM details WHERE key NOT IN (SELECT key FROM details ORDER BY saved_at DESC LIMIT ?)",
        MAX_ENTRIES);
    transaction.commit();
}

} // namespace

MovieDetailsCache::MovieDetailsCache(const std::filesystem::path& cache_folder,
                                     platform::DataProtection& protection, const Clock& clock)
    : path_(cache_folder / "movie-details.db"), protection_(protection), clock_(clock)
{}

std::optional<MovieDetails> MovieDetailsCache::load(std::string_view fingerprint,
                                                    std::string_view provider_id) const
{
    try {
        // Checked before opening, so that a mere lookup leaves no database behind.
        if (fingerprint.empty() || !std::filesystem::exists(path_)) {
            return std::nullopt;
        }
        if (const auto payload =
                fresh_payload(path_, entry_key(fingerprint, provider_id), clock_.unix_time())) {
            return item_from_json(decode_payload(protection_, *payload));
        }
    } catch (const std::runtime_error&) {
        LOGGER.warning("Cache de detalhes indisponível: {}", error_kind(std::current_exception()));
    }
    return std::nullopt;
}

void MovieDetailsCache::save(std::string_view fingerprint, std::string_view provider_id,
                             const MovieDetails& details) const
{
    if (fingerprint.empty() || (details.plot.empty() && details.backdrop_url.empty())) {
        return;
    }
    try {
        const std::string payload = encode_payload(protection_, cached_fields(details));
        // The limit applies to the encoded payload, not to its JSON. One that is too large is
        // skipped, and an earlier row for the film stays as it was.
        if (payload.size() <= MAX_ENTRY_BYTES) {
            store_payload(path_, entry_key(fingerprint, provider_id), clock_.unix_time(), payload);
        }
    } catch (const std::runtime_error&) {
        LOGGER.warning("Não foi possível guardar detalhes: {}", error_kind(std::current_exception()));
    }
}

} // namespace vesko
