/*
 * Rotates through a list of candidates by keeping the identifier of the last choice in an SQLite
 * table, one row per source and content type. choose_next settles the cases that need no database
 * and turns database errors into the first place; advance reads the last choice, steps on and
 * stores the new one.
 */
#include "vesko_play/services/browsing/featured_rotation_store.h"

#include "vesko_play/support/sqlite.h"

#include <algorithm>
#include <utility>

namespace vesko {
namespace {

// The primary key is also what the ON CONFLICT clause of WRITE_CHOICE relies on to replace a row
// instead of adding one.
constexpr const char* SCHEMA = R"(
    CREATE TABLE IF NOT EXISTS featured_rotation (
        source_fingerprint TEXT NOT NULL,
        content_type TEXT NOT NULL,
        content_id TEXT NOT NULL,
        updated_at INTEGER NOT NULL,
        PRIMARY KEY (source_fingerprint, content_type)
    ))";

constexpr std::string_view READ_CHOICE =
    "SELECT content_id FROM featured_rotation WHERE source_fingerprint = ? AND content_type = ?";

constexpr std::string_view WRITE_CHOICE = R"(
    INSERT INTO featured_rotation (source_fingerprint, content_type, content_id, updated_at)
    VALUES (?, ?, ?, unixepoch())
    ON CONFLICT (source_fingerprint, content_type)
    DO UPDATE SET content_id = excluded.content_id, updated_at = excluded.updated_at)";

} // namespace

FeaturedRotationStore::FeaturedRotationStore(std::filesystem::path path) : path_(std::move(path)) {}

std::optional<std::size_t>
FeaturedRotationStore::choose_next(std::string_view source_fingerprint, std::string_view content_type,
                                   std::span<const std::string> candidate_ids) const
{
    if (candidate_ids.empty()) {
        return std::nullopt;
    }
    // advance uses an empty text for "no choice stored", which an empty identifier would match.
    // Nothing is stored in this case.
    if (std::ranges::any_of(candidate_ids, [](const std::string& id) { return id.empty(); })) {
        return 0;
    }
    try {
        return advance(source_fingerprint, content_type, candidate_ids);
    } catch (const sqlite::DatabaseError&) {
        // Not worth keeping a catalogue from opening.
        return 0;
    }
}

// Needs at least one candidate, which choose_next ensures, since candidate_ids[next] is read
// without a check.
std::size_t FeaturedRotationStore::advance(std::string_view source_fingerprint, std::string_view content_type,
                                           std::span<const std::string> candidate_ids) const
{
    sqlite::Database database(path_);
    database.execute_script(SCHEMA);
    sqlite::Transaction transaction(database);

    const std::string last_id =
        database.query_text(READ_CHOICE, source_fingerprint, content_type).value_or("");
    const auto last =
        static_cast<std::size_t>(std::ranges::find(candidate_ids, last_id) - candidate_ids.begin());
    // With three candidates, a last choice at 1 gives 2, and one at 2 wraps to 0. An identifier
    // not found gives last = 3, which also leads to 0.
    const std::size_t next = last + 1 < candidate_ids.size() ? last + 1 : 0;

    database.execute(WRITE_CHOICE, source_fingerprint, content_type, candidate_ids[next]);
    transaction.commit();
    return next;
}

} // namespace vesko
