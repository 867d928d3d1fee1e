/*
 * Keeps, for each source, what was known of the titles behind progress and favourite entries. A
 * write turns evidence into JSON, protects it and stores it as one row per entry; a load goes the
 * same way back, and an entry whose evidence cannot be read comes out as unknown instead of
 * vanishing. The store holds no open connection: an operation that reaches the database takes
 * `LIBRARY_LOCK` and connects anew. The free functions compare evidence and tie it to the state of
 * a progress record.
 */
#include "vesko_play/services/library/entry_evidence.h"

#include "vesko_play/platform/data_protection.h"
#include "vesko_play/services/library/library_lock.h"
#include "vesko_play/support/json.h"
#include "vesko_play/support/sqlite.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/value.h"

#include <fmt/format.h>

#include <mutex>
#include <tuple>
#include <utility>

namespace vesko {
namespace {

// The three key columns together identify an entry, which is what lets `RECORD` replace a row. The
// fingerprint stands first, so the key's index also serves the queries by source alone.
constexpr const char* SCHEMA = R"(
    CREATE TABLE IF NOT EXISTS entry_evidence (
        source_fingerprint TEXT NOT NULL,
        store TEXT NOT NULL,
        entry_key TEXT NOT NULL,
        evidence BLOB NOT NULL,
        PRIMARY KEY (source_fingerprint, store, entry_key)))";

constexpr std::string_view SELECT_SOURCE =
    "SELECT store, entry_key, evidence FROM entry_evidence WHERE source_fingerprint = ?";
// The values go in by position, so the column order of `SCHEMA` and the order of the `bind`
// arguments in `write` must stay the same.
constexpr std::string_view RECORD = "INSERT OR REPLACE INTO entry_evidence VALUES (?, ?, ?, ?)";
constexpr std::string_view ERASE =
    "DELETE FROM entry_evidence WHERE source_fingerprint = ? AND store = ? AND entry_key = ?";

/// As the file names them.
constexpr std::string_view PROGRESS_STORE = "progress";
constexpr std::string_view FAVORITES_STORE = "favorites";

// Whatever is not `Progress` gets the favourites' name, so a further store needs its own branch
// here and in `store_named`, or its rows would mix with the favourites.
std::string_view store_name(LibraryStore store)
{
    return store == LibraryStore::Progress ? PROGRESS_STORE : FAVORITES_STORE;
}

std::optional<LibraryStore> store_named(std::string_view name)
{
    if (name == PROGRESS_STORE) {
        return LibraryStore::Progress;
    }
    if (name == FAVORITES_STORE) {
        return LibraryStore::Favorite;
    }
    return std::nullopt;
}

/// The text of a record set aside, kept as it is: it holds nothing that the protection would hide.
constexpr std::string_view UNKNOWN = "unknown";

// `to_text` picks a name by the value of the kind, `from_text` finds the kind by the position of
// the name in `ITEM_KINDS`, so the three orders must agree. A kind added to `ITEM_KINDS` without a
// name here would leave an empty name, which a record lacking its kind would match.
constexpr std::array<std::string_view, ITEM_KINDS.size()> KIND_NAMES{"movie", "series", "channel"};

// Does not write the `unknown` flag: `write` stores such evidence as a plain word and never brings
// it here. The member names must match those that `from_text` reads.
std::string to_text(const TitleEvidence& evidence)
{
    Json json = {{"kind", KIND_NAMES[static_cast<std::size_t>(evidence.kind)]},
                 {"identifier", evidence.identifier},
                 {"place", evidence.place},
                 {"address", evidence.address},
                 {"sharedAddress", evidence.shared_address},
                 {"name", evidence.name},
                 {"year", evidence.year},
                 {"cover", evidence.cover},
                 {"added", evidence.added},
                 {"category", evidence.category},
                 {"shown", evidence.shown},
                 {"namesakeListed", evidence.namesake_listed},
                 {"alikeAt", evidence.alike_at},
                 {"coverShared", evidence.cover_shared},
                 {"savedAt", evidence.saved_at},
                 {"savedPositionMs", evidence.saved_position_ms},
                 {"savedDurationMs", evidence.saved_duration_ms}};
    if (evidence.episode) {
        json["episode"] = {{"identifier", evidence.episode->identifier},
                           {"address", evidence.episode->address},
                           {"season", evidence.episode->season},
                           {"number", evidence.episode->number},
                           {"name", evidence.episode->name}};
        // Left out when absent, not written as an empty text, so that reading can tell "not known"
        // from "known to be empty".
        if (evidence.episode->added) {
            json["episode"]["added"] = *evidence.episode->added;
        }
        if (evidence.episode->picture) {
            json["episode"]["picture"] = *evidence.episode->picture;
        }
    }
    return dump_json(json);
}

std::string text_member(const Json& object, const char* name)
{
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A number in quotes or with a fraction is no integer here: both "3" and 3.5 give `otherwise`.
std::int64_t integer_member(const Json& object, const char* name, std::int64_t otherwise)
{
    const auto found = object.find(name);
    return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>() : otherwise;
}

/// Nothing where the record has no such member, or one that is no text.
std::optional<std::string> optional_text_member(const Json& object, const char* name)
{
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? std::optional(found->get<std::string>())
                                                       : std::nullopt;
}

bool flag_member(const Json& object, const char* name, bool otherwise)
{
    const auto found = object.find(name);
    return found != object.end() && found->is_boolean() ? found->get<bool>() : otherwise;
}

/// The texts of an array member; nothing where it is missing or holds anything else.
std::vector<std::string> texts_member(const Json& object, const char* name)
{
    const auto found = object.find(name);
    std::vector<std::string> texts;
    if (found == object.end() || !found->is_array()) {
        return texts;
    }
    for (const Json& text : *found) {
        if (!text.is_string()) {
            return {};
        }
        texts.push_back(text.get<std::string>());
    }
    return texts;
}

/// Nothing for a text that cannot be read, which a later version may have written otherwise.
std::optional<TitleEvidence> from_text(std::string_view text)
{
    const std::optional<Json> json = parse_json(text);
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    // The kind is the one member that must be there and be known; the others fall back to a
    // default, so a record written without them can still be read.
    const auto kind = std::ranges::find(KIND_NAMES, text_member(*json, "kind"));
    if (kind == KIND_NAMES.end()) {
        return std::nullopt;
    }
    // The defaults carry meaning: a missing `savedAt` gives 0, which `saved_since` takes as never
    // stamped, and -1 sets a missing position or duration apart from a stored 0.
    TitleEvidence evidence{.kind = ITEM_KINDS[static_cast<std::size_t>(kind - KIND_NAMES.begin())],
                           .identifier = text_member(*json, "identifier"),
                           .place = flag_member(*json, "place", false),
                           .address = text_member(*json, "address"),
                           .shared_address = flag_member(*json, "sharedAddress", false),
                           .name = text_member(*json, "name"),
                           .year = integer_member(*json, "year", 0),
                           .cover = text_member(*json, "cover"),
                           .added = text_member(*json, "added"),
                           .category = text_member(*json, "category"),
                           .shown = flag_member(*json, "shown", true),
                           .namesake_listed = flag_member(*json, "namesakeListed", false),
                           .alike_at = texts_member(*json, "alikeAt"),
                           .cover_shared = flag_member(*json, "coverShared", false),
                           .saved_at = integer_member(*json, "savedAt", 0),
                           .saved_position_ms = integer_member(*json, "savedPositionMs", -1),
                           .saved_duration_ms = integer_member(*json, "savedDurationMs", -1)};
    // An episode that is no object is passed over and the title's own evidence kept.
    if (const auto episode = json->find("episode"); episode != json->end() && episode->is_object()) {
        evidence.episode = EpisodeEvidence{.identifier = text_member(*episode, "identifier"),
                                           .address = text_member(*episode, "address"),
                                           .season = integer_member(*episode, "season", 1),
                                           .number = integer_member(*episode, "number", 1),
                                           .name = text_member(*episode, "name"),
                                           .added = optional_text_member(*episode, "added"),
                                           .picture = optional_text_member(*episode, "picture")};
    }
    return evidence;
}

// Callers hold `LIBRARY_LOCK`. The schema runs on each connection, so the queries find their table
// even in a new file.
sqlite::Database connect(const std::filesystem::path& file)
{
    sqlite::Database database(file);
    database.execute_script(SCHEMA);
    return database;
}

} // namespace

EvidenceKey EvidenceKey::favorite(std::string_view type, std::string_view id)
{
    // A type word holds no colon, so the two stay apart.
    return {LibraryStore::Favorite, fmt::format("{}:{}", type, id)};
}

// The order between records and erasures is not kept, as `write` erases first: a key recorded here
// and erased in `more` ends up recorded. Of two records with one key, the later wins.
void EvidenceWrites::append(EvidenceWrites more)
{
    recorded.insert(recorded.end(), std::make_move_iterator(more.recorded.begin()),
                    std::make_move_iterator(more.recorded.end()));
    erased.insert(erased.end(), std::make_move_iterator(more.erased.begin()),
                  std::make_move_iterator(more.erased.end()));
}

// Favourites with the same type and id fall together into one entry.
EntryEvidence unknown_evidence(const ProgressRecords& progress, const Favorites& favorites)
{
    EntryEvidence unknown;
    for (const auto& [key, record] : progress) {
        unknown.emplace(EvidenceKey::progress(key), TitleEvidence{.unknown = true});
    }
    for (const Favorite& favorite : favorites) {
        unknown.emplace(EvidenceKey::favorite(favorite.type, favorite.id), TitleEvidence{.unknown = true});
    }
    return unknown;
}

bool of_the_same_title(const TitleEvidence& left, const TitleEvidence& right)
{
    // Whether an identifier is shared is told only where the whole list is at hand.
    const auto title = [](const TitleEvidence& evidence) {
        // Left out besides are the members that tell of saving or of the surrounding list, so a
        // change in those alone keeps the title the same. `std::tie` only refers to the members,
        // hence the parameter by reference.
        return std::tie(evidence.kind, evidence.identifier, evidence.address, evidence.name, evidence.year,
                        evidence.cover, evidence.added, evidence.category, evidence.episode);
    };
    // Unknown evidence equals nothing, not even other unknown evidence.
    return !left.unknown && !right.unknown && title(left) == title(right);
}

// Sets the state against which `saved_since` later measures the same record.
void stamp(TitleEvidence& evidence, const ProgressRecord& record)
{
    evidence.saved_at = record.updated_at;
    evidence.saved_position_ms = record.position_ms;
    evidence.saved_duration_ms = record.duration_ms;
}

bool saved_since(const TitleEvidence& evidence, const ProgressRecord& record)
{
    // A newer time alone is not enough. With evidence stamped at 100 for position 5000, a record
    // of time 200 counts as saved since if its position is 6000, but not if position and duration
    // are unchanged.
    if (evidence.saved_at == 0 || record.updated_at <= evidence.saved_at) {
        return false;
    }
    return evidence.saved_position_ms != record.position_ms
           || evidence.saved_duration_ms != record.duration_ms;
}

// "a/b.mp4?x=1#t" gives "a/b.mp4"; without either sign the whole address comes back. The result
// views the caller's text and must not outlive it.
std::string_view address_without_query(std::string_view address)
{
    return address.substr(0, address.find_first_of("?#"));
}

EntryEvidenceStore::EntryEvidenceStore(std::filesystem::path file, platform::DataProtection& protection)
    : path_(std::move(file)), protection_(protection)
{}

EntryEvidence EntryEvidenceStore::load_source(std::string_view source_fingerprint) const
{
    // Returns before connecting, so a blank fingerprint does not touch the file.
    if (text::is_blank(source_fingerprint)) {
        return {};
    }
    const std::scoped_lock lock(LIBRARY_LOCK);
    sqlite::Database database = connect(path_);
    EntryEvidence found;
    for (auto row = database.query(SELECT_SOURCE, text::trim(source_fingerprint)); row.next();) {
        const auto store = store_named(row.text(0));
        if (!store) {
            continue; // of a store that a later version keeps
        }
        std::optional<TitleEvidence> evidence;
        // The plain word was never protected, so it has to be recognised before `unprotect` sees
        // it.
        if (row.text(2) != UNKNOWN) {
            try {
                evidence = from_text(protection_.unprotect(row.text(2)));
            } catch (const std::exception&) {
                // Protected for another user, or damaged: recorded all the same.
            }
        }
        // Three cases meet here as unknown: the plain word, a failed `unprotect` and a text that
        // `from_text` rejects.
        found.insert_or_assign(EvidenceKey{*store, row.text(1)},
                               evidence.value_or(TitleEvidence{.unknown = true}));
    }
    return found;
}

void EntryEvidenceStore::write(std::string_view source_fingerprint, const EvidenceWrites& writes) const
{
    // Trimmed as in `load_source` and `clear_source`; otherwise " abc " would be stored under a
    // fingerprint that neither of them finds.
    const std::string_view source = text::trim(source_fingerprint);
    if (source.empty() || writes.empty()) {
        return;
    }
    // Protected before the lock is taken: it may wait for the vault.
    std::vector<std::string> texts;
    texts.reserve(writes.recorded.size());
    // Yields one text per record in the same order, since the loop below pairs `texts[at]` with
    // `recorded[at]`.
    for (const auto& [key, evidence] : writes.recorded) {
        texts.push_back(evidence.unknown ? std::string(UNKNOWN) : protection_.protect(to_text(evidence)));
    }
    const std::scoped_lock lock(LIBRARY_LOCK);
    sqlite::Database database = connect(path_);
    // Erasures and records take effect together at `commit`; an exception before it leaves the
    // stored rows as they were.
    sqlite::Transaction transaction(database);
    sqlite::Statement erase = database.prepare(ERASE);
    // Erasing comes first, so a key that stands in both lists keeps its new record.
    for (const EvidenceKey& key : writes.erased) {
        erase.bind(source, store_name(key.store), key.key).run();
    }
    sqlite::Statement record = database.prepare(RECORD);
    for (std::size_t at = 0; at < texts.size(); ++at) {
        const EvidenceKey& key = writes.recorded[at].first;
        record.bind(source, store_name(key.store), key.key, sqlite::Blob{texts[at]}).run();
    }
    transaction.commit();
}

void EntryEvidenceStore::clear_source(std::string_view source_fingerprint,
                                      std::optional<LibraryStore> store) const
{
    if (text::is_blank(source_fingerprint)) {
        return;
    }
    const std::scoped_lock lock(LIBRARY_LOCK);
    sqlite::Database database = connect(path_);
    if (store) {
        database.execute("DELETE FROM entry_evidence WHERE source_fingerprint = ? AND store = ?",
                         text::trim(source_fingerprint), store_name(*store));
    } else {
        // Without a store, this also removes rows whose store name `load_source` would skip.
        database.execute("DELETE FROM entry_evidence WHERE source_fingerprint = ?",
                         text::trim(source_fingerprint));
    }
}

} // namespace vesko
