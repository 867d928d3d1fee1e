/*
 * Keeps one list of favourites per source as JSON text in an SQLite table, and merges a user's
 * edit into what is stored. Reads and writes both go through `sanitize_items`, so lists leave here
 * trimmed and without duplicates. Saving and clearing advance `revision_`, which `save_edit`
 * compares to decide whether renames still apply to the stored list. A blank fingerprint stands
 * for no source: nothing is read or written for it.
 */
#include "vesko_play/services/library/favorite_store.h"

#include "vesko_play/services/library/library_lock.h"
#include "vesko_play/services/library/moves_together.h"
#include "vesko_play/support/json.h"
#include "vesko_play/support/sqlite.h"
#include "vesko_play/support/text.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>

namespace vesko {
namespace {

// One row holds a source's whole list, so the primary key lets a save replace the former list in
// one statement.
constexpr const char* SCHEMA = R"(
    CREATE TABLE IF NOT EXISTS favorites (
        source_fingerprint TEXT PRIMARY KEY,
        items_json TEXT NOT NULL,
        updated_at INTEGER NOT NULL))";

using Identity = std::pair<std::string, std::string>;

// The type is part of the identity, so the same id under two types counts as two favourites.
Identity identity_of(const Favorite& item)
{
    return {item.id, item.type};
}

std::set<Identity> identities_of(const Favorites& items)
{
    std::set<Identity> identities;
    std::ranges::transform(items, std::inserter(identities, identities.end()), identity_of);
    return identities;
}

// The script runs on each connection; `IF NOT EXISTS` makes that harmless and lets a first read of
// a new file find the table.
sqlite::Database connect(const std::filesystem::path& file)
{
    sqlite::Database database(file);
    database.execute_script(SCHEMA);
    return database;
}

/// Nothing when the stored text is damaged.
std::optional<Favorites> read_list(const std::filesystem::path& file, std::string_view source_fingerprint)
{
    // A source without a row reads as "[]", an empty list, which keeps it distinct from a damaged
    // one.
    const std::string stored =
        connect(file)
            .query_text("SELECT items_json FROM favorites WHERE source_fingerprint = ?",
                        text::trim(source_fingerprint))
            .value_or("[]");
    const std::optional<Json> list = parse_json(stored);
    if (!list || !list->is_array()) {
        return std::nullopt;
    }
    Favorites items;
    std::ranges::transform(*list, std::back_inserter(items), favorite_from_json);
    return FavoriteStore::sanitize_items(std::move(items));
}

std::string to_stored_text(const Favorites& items)
{
    Json list = Json::array();
    for (const Favorite& item : items) {
        Json& object = list.emplace_back();
        for (const auto& [key, member] : FAVORITE_FIELDS) {
            object[std::string(key)] = item.*member;
        }
    }
    return dump_json(list);
}

} // namespace

Favorite favorite_from_json(const Json& object)
{
    Favorite item;
    for (const auto& [key, member] : FAVORITE_FIELDS) {
        item.*member = text_or(field(object, key));
    }
    return item;
}

FavoriteStore::FavoriteStore(std::filesystem::path file) : path_(std::move(file)) {}

// A damaged list and an empty one look alike here; `read_source` throws for the damaged one.
Favorites FavoriteStore::load_source(std::string_view source_fingerprint) const
{
    try {
        return read_source(source_fingerprint);
    } catch (const sqlite::DatabaseError&) {
        return {};
    }
}

Favorites FavoriteStore::read_source(std::string_view source_fingerprint) const
{
    if (text::is_blank(source_fingerprint)) {
        return {};
    }
    const std::scoped_lock lock(LIBRARY_LOCK);
    std::optional<Favorites> items = read_list(path_, source_fingerprint);
    if (!items) {
        throw sqlite::DatabaseError("the stored list of favourites is damaged");
    }
    return std::move(*items);
}

// Returns the cleaned list even for a blank fingerprint, where nothing is stored.
Favorites FavoriteStore::save_source(std::string_view source_fingerprint, Favorites items) const
{
    items = sanitize_items(std::move(items));
    if (!text::is_blank(source_fingerprint)) {
        const LibraryWrite writing;
        ++revision_;
        connect(path_).execute("INSERT OR REPLACE INTO favorites VALUES (?, ?, unixepoch())",
                               text::trim(source_fingerprint), to_stored_text(items));
    }
    return items;
}

// Merges three lists, so that changes stored since `shown` was read survive. With A, B shown, A,
// B, C edited and B, D stored, A is dropped, D is appended, and B, C, D is saved.
Favorites FavoriteStore::save_edit(std::string_view source_fingerprint, const Favorites& shown,
                                   Favorites edited, const std::vector<FavoriteRename>& renames,
                                   std::optional<std::uint64_t> renamed_at) const
{
    edited = sanitize_items(std::move(edited));
    if (text::is_blank(source_fingerprint)) {
        return edited;
    }
    const std::scoped_lock lock(LIBRARY_LOCK);
    // A favourite taken off under its present identifier is the one still stored under its former one.
    const std::optional<Favorites> read = read_list(path_, source_fingerprint);
    // Once `revision_` has moved past `renamed_at`, the stored list is taken as it stands, without
    // the renames.
    const bool renames_pending = !renamed_at || *renamed_at == revision_;
    // With a damaged list `shown` stands in for the stored one, so the merge neither drops nor
    // adds anything and the edit replaces the damaged text.
    const Favorites stored = read ? (renames_pending ? renamed(*read, renames) : *read) : shown;
    const std::set<Identity> seen = identities_of(shown);
    const std::set<Identity> held = identities_of(stored);

    std::erase_if(edited, [&](const Favorite& item) {
        return seen.contains(identity_of(item)) && !held.contains(identity_of(item));
    });
    // An item added both in the edit and in the store appears twice here; `save_source` keeps the
    // first, the edit's.
    std::ranges::copy_if(stored, std::back_inserter(edited),
                         [&](const Favorite& item) { return !seen.contains(identity_of(item)); });
    return save_source(source_fingerprint, std::move(edited));
}

Favorites FavoriteStore::rename(std::string_view source_fingerprint,
                                const std::vector<FavoriteRename>& renames) const
{
    if (text::is_blank(source_fingerprint)) {
        return {};
    }
    const LibraryMove moving;
    // `read_source` throws on damaged text before anything is saved, so a rename never overwrites
    // it with an empty list.
    return save_source(source_fingerprint, renamed(read_source(source_fingerprint), renames));
}

Favorites FavoriteStore::renamed(Favorites items, const std::vector<FavoriteRename>& renames)
{
    const std::set<Identity> held = identities_of(items);
    std::map<Identity, Identity> moves;
    for (const FavoriteRename& rename : renames) {
        // `emplace` keeps the first rename where two share a former id and type.
        moves.emplace(Identity{rename.former_id, rename.type}, Identity{rename.id, rename.type});
    }
    // All at once: favourites that swap identifiers both move, and none merges with one that stays.
    const std::map<Identity, Identity> made =
        moves_made_together(moves, [&](const Identity& identity) { return held.contains(identity); });
    // Each item is looked up once, by its identity before the move, so a new id is not renamed
    // again.
    for (Favorite& item : items) {
        if (const auto move = made.find(identity_of(item)); move != made.end()) {
            item.id = move->second.first;
        }
    }
    return items;
}

std::string FavoriteStore::file_token() const
{
    const std::scoped_lock lock(LIBRARY_LOCK);
    return connect(path_).file_token();
}

void FavoriteStore::clear_source(std::string_view source_fingerprint) const
{
    if (text::is_blank(source_fingerprint)) {
        return;
    }
    const LibraryWrite writing;
    ++revision_;
    connect(path_).execute("DELETE FROM favorites WHERE source_fingerprint = ?",
                           text::trim(source_fingerprint));
}

// Keeps the first of each identity, in the given order. Trimming comes first, so " 7" and "7" of
// one type are duplicates.
Favorites FavoriteStore::sanitize_items(Favorites items)
{
    Favorites clean;
    std::set<Identity> taken;
    for (Favorite& item : items) {
        for (const auto& [key, member] : FAVORITE_FIELDS) {
            item.*member = std::string(text::trim(item.*member));
        }
        const bool whole = !item.id.empty() && !item.title.empty() && !item.type.empty();
        // `whole` is tested first, so an item lacking a title cannot claim the identity and shut
        // out a complete one after it.
        if (whole && taken.insert(identity_of(item)).second) {
            clean.push_back(std::move(item));
        }
    }
    return clean;
}

} // namespace vesko
