/*
 * Stores found works and not-found marks in SQLite, one row for each pair of normalised title and
 * content type. Operations open their own connection through connect, which also prepares the
 * schema, so calls share no connection. get reads a single row, while the two bulk reads go
 * through load, which collects the fresh rows in a map and then matches the titles against it in
 * parallel. Freshness is decided in the query, by comparing updated_at with limits worked out from
 * the clock at each call.
 */
#include "vesko_play/services/metadata/repository.h"

#include "vesko_play/services/metadata/answer_fields.h"
#include "vesko_play/services/metadata/matching.h"
#include "vesko_play/services/metadata/parser.h"
#include "vesko_play/support/json.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/parallel.h"

#include <chrono>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

namespace vesko::metadata {
namespace {

/// Raise it when matching improves, so that titles that were not found get another chance.
constexpr std::int64_t NEGATIVE_CACHE_VERSION = 2;

constexpr std::int64_t SECONDS_PER_DAY = 86'400;
// Used as the oldest accepted moment for not-found rows: no real updated_at reaches it, so they
// are all left out.
constexpr std::int64_t NEVER = std::numeric_limits<std::int64_t>::max();
constexpr std::size_t TITLES_PER_BLOCK = 4096;

// IF NOT EXISTS leaves an existing table as it is, so a column added here does not reach files
// already created. The column order is also relied on by Column and by the REPLACE in save.
constexpr const char* SCHEMA = R"(
    CREATE TABLE IF NOT EXISTS metadata_cache (
        name_key TEXT NOT NULL,
        server_name TEXT NOT NULL,
        content_type TEXT NOT NULL,
        title TEXT NOT NULL,
        original_title TEXT,
        year INTEGER,
        synopsis TEXT,
        genres_json TEXT NOT NULL DEFAULT '[]',
        poster_url TEXT,
        wikidata_id TEXT,
        tvmaze_id INTEGER,
        wikipedia_url TEXT,
        tvmaze_url TEXT,
        source TEXT NOT NULL DEFAULT '',
        source_url TEXT,
        license TEXT NOT NULL DEFAULT '',
        content_status TEXT,
        confidence REAL NOT NULL DEFAULT 0,
        lookup_status TEXT NOT NULL,
        updated_at INTEGER NOT NULL,
        PRIMARY KEY (name_key, content_type)
    );
    CREATE TABLE IF NOT EXISTS metadata_repository_state (state_key TEXT PRIMARY KEY, state_value TEXT NOT NULL);
    CREATE INDEX IF NOT EXISTS metadata_cache_updated_idx ON metadata_cache (lookup_status, updated_at);
)";

/// The columns of metadata_cache, in their order.
enum Column {
    // Rows are read by position from SELECT *, so these values must follow SCHEMA, starting at 0.
    // The last column, updated_at, has no entry because only the query uses it.
    NameKey,
    ServerName,
    Type,
    Title,
    OriginalTitle,
    Year,
    Synopsis,
    GenresJson,
    PosterUrl,
    WikidataId,
    TvmazeId,
    WikipediaUrl,
    TvmazeUrl,
    Source,
    SourceUrl,
    License,
    ContentStatus,
    Confidence,
    LookupStatus,
};

/// Its parameters are the oldest fresh moments of found and of other rows.
std::string select_fresh_rows(std::string_view further_conditions = {})
{
    // The limits are bound first, found and then other, and the parameters of further_conditions
    // come after them. The comparison includes the limit itself.
    return std::string("SELECT * FROM metadata_cache WHERE updated_at >= iif(lookup_status = 'found', ?, ?) ")
        .append(further_conditions);
}

bool negative_rows_are_outdated(sqlite::Database& database)
{
    const auto stored = database.query_text("SELECT state_value FROM metadata_repository_state "
                                            "WHERE state_key = 'negative_cache_version' "
                                            "AND state_value NOT GLOB '*[^0-9]*'");
    // A missing or non-numeric version counts as 0 and is thus outdated. A stored 1 is outdated
    // too, while 2 or more is not.
    return parse_integer(stored.value_or("")).value_or(0) < NEGATIVE_CACHE_VERSION;
}

/// Takes no write lock on a file that is up to date, so another writer does not hold a catalogue up.
void ensure_schema(sqlite::Database& database)
{
    database.execute_script(SCHEMA);
    if (negative_rows_are_outdated(database)) {
        // The deletion and the new version are committed together; otherwise an interruption could
        // record the version while old not-found rows remained. Found rows are kept.
        sqlite::Transaction transaction(database);
        database.execute("DELETE FROM metadata_cache WHERE lookup_status != 'found'");
        database.execute("REPLACE INTO metadata_repository_state VALUES ('negative_cache_version', ?)",
                         std::to_string(NEGATIVE_CACHE_VERSION));
        transaction.commit();
    }
}

std::optional<std::int64_t> optional_integer(const sqlite::Statement& row, Column column)
{
    // SQLite reads a NULL integer as 0, so without this test an unknown year or id would look like
    // a real zero.
    return row.is_null(column) ? std::nullopt : std::optional(row.integer(column));
}

std::vector<std::string> decode_genres(std::string_view json)
{
    // Text that does not parse is replaced by a null Json, so a damaged genre list does not
    // discard the rest of the record.
    const Json list = parse_json(json).value_or(Json());
    std::vector<std::string> genres;
    for (const Json& genre : elements(list)) {
        genres.push_back(text_form(genre));
    }
    return genres;
}

// The caller passes the type, as it already knows it from its request or from the row. A row with
// any status but 'found' gives a state without a match, which differs from having no state at all.
CacheState row_to_state(const sqlite::Statement& row, ContentType type)
{
    if (row.text(LookupStatus) != "found") {
        return {};
    }
    Metadata metadata{
        .tipo = type,
        .nome_servidor = row.text(ServerName),
        .titulo = row.text(Title),
        .titulo_original = row.optional_text(OriginalTitle),
        .ano = plausible_year(optional_integer(row, Year)),
        .sinopse = row.optional_text(Synopsis),
        .generos = decode_genres(row.text(GenresJson)),
        .poster_url = row.optional_text(PosterUrl),
        .wikidata_id = row.optional_text(WikidataId),
        .tvmaze_id = optional_integer(row, TvmazeId),
        .wikipedia_url = row.optional_text(WikipediaUrl),
        .tvmaze_url = row.optional_text(TvmazeUrl),
        .fonte = row.text(Source),
        .fonte_url = row.optional_text(SourceUrl),
        .licenca = row.text(License),
        .status = row.optional_text(ContentStatus),
    };
    return {MetadataMatch{std::move(metadata), row.real(Confidence)}};
}

// The type is part of the key so that a film and a series of the same name stay apart, as they do
// in the table's primary key.
std::string row_key(std::string_view type, std::string_view name_key)
{
    return std::string(type).append(":").append(name_key);
}

} // namespace

MetadataRepository::MetadataRepository(std::filesystem::path path, const Clock& clock)
    : path_(std::move(path)), clock_(clock)
{}

std::optional<CacheState> MetadataRepository::get(const TypedTitle& title, TimeToLive ttl) const
{
    const std::string key = normalize_title(title.nome_servidor);
    // Titles that normalise to nothing would all share one row and receive each other's answers,
    // so they are neither read nor saved.
    if (key.empty()) {
        return std::nullopt;
    }
    sqlite::Database database = connect();
    auto row = database.query(select_fresh_rows("AND name_key = ? AND content_type = ?"),
                              oldest_fresh(ttl.found_days), oldest_fresh(ttl.not_found_days), key,
                              content_type_name(title.tipo));
    // A stale row and a missing one look alike here, because the query has already dropped the
    // stale one.
    return row.next() ? std::optional(row_to_state(row, title.tipo)) : std::nullopt;
}

void MetadataRepository::save(const MetadataMatch& match)
{
    const Metadata& work = match.metadata;
    const std::string key = normalize_title(work.nome_servidor);
    if (key.empty()) {
        return;
    }
    // The values are positional and must follow the columns of SCHEMA. REPLACE rewrites the whole
    // row, so an earlier not-found mark for the same key disappears and its age starts again.
    connect().execute("REPLACE INTO metadata_cache VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'found',?)",
                      key, work.nome_servidor, content_type_name(work.tipo), work.titulo,
                      work.titulo_original, work.ano, work.sinopse, dump_json(work.generos), work.poster_url,
                      work.wikidata_id, work.tvmaze_id, work.wikipedia_url, work.tvmaze_url, work.fonte,
                      work.fonte_url, work.licenca, work.status, match.confidence, clock_.unix_seconds());
}

void MetadataRepository::save_not_found(const TypedTitle& title)
{
    const std::string key = normalize_title(title.nome_servidor);
    if (key.empty()) {
        return;
    }
    // On a conflict only the status and the time change. Details of an earlier match stay in the
    // row, but row_to_state ignores them once the status is 'not_found'. The title is given as ''
    // because its column is NOT NULL and has no default.
    connect().execute(
        "INSERT INTO metadata_cache (name_key, server_name, content_type, title, lookup_status, updated_at) "
        "VALUES (?, ?, ?, '', 'not_found', ?) "
        "ON CONFLICT DO UPDATE SET lookup_status = 'not_found', updated_at = excluded.updated_at",
        key, title.nome_servidor, content_type_name(title.tipo), clock_.unix_seconds());
}

CacheStates MetadataRepository::load_found_for_items(std::span<const TypedTitle> items, int ttl_days) const
{
    return load(items, oldest_fresh(ttl_days), NEVER);
}

CacheStates MetadataRepository::load_states_for_items(std::span<const TypedTitle> items, TimeToLive ttl) const
{
    return load(items, oldest_fresh(ttl.found_days), oldest_fresh(ttl.not_found_days));
}

// A catalogue has far more titles than the cache has rows, so the rows are read and the titles looked up
// among them, rather than the other way round.
CacheStates MetadataRepository::load(std::span<const TypedTitle> items, std::int64_t found_since,
                                     std::int64_t not_found_since) const
{
    std::unordered_map<std::string, std::shared_ptr<const CacheState>> rows;
    sqlite::Database database = connect();
    // Leaves out empty keys, which a title that normalises to nothing would otherwise match.
    for (auto row = database.query(select_fresh_rows("AND name_key != ''"), found_since, not_found_since);
         row.next();) {
        const std::string name = row.text(Type);
        const auto type =
            name == content_type_name(ContentType::Series) ? ContentType::Series : ContentType::Movie;
        // The map key uses the type name as stored. A row with an unknown type name is read as a
        // film, yet it is not found under a film's key.
        rows.emplace(row_key(name, row.text(NameKey)), std::make_shared<CacheState>(row_to_state(row, type)));
    }

    // Starts with a null for each title, and its size is fixed before the parallel part, so each
    // block writes only its own slots. The map is only read from then on and needs no lock.
    CacheStates states(items.size());
    if (rows.empty()) {
        return states;
    }
    parallel_for(items.size(), TITLES_PER_BLOCK, [&](std::size_t begin, std::size_t end) {
        for (std::size_t index = begin; index < end; ++index) {
            const auto& [name, type] = items[index];
            if (const auto row = rows.find(row_key(content_type_name(type), normalize_title(name)));
                row != rows.end()) {
                // Titles with the same key share one state instead of copying it, which is why the
                // entries are pointers to const.
                states[index] = row->second;
            }
        }
    });
    return states;
}

// The schema is made at each connection: a damaged file may have been replaced by an empty one meanwhile.
sqlite::Database MetadataRepository::connect() const
{
    // When another connection holds a lock, SQLite retries for up to ten seconds before the
    // operation fails.
    sqlite::Database database(path_, {.busy_timeout = std::chrono::seconds(10)});
    ensure_schema(database);
    return database;
}

std::int64_t MetadataRepository::oldest_fresh(int ttl_days) const
{
    // For 30 days the limit is now minus 2,592,000 seconds. SECONDS_PER_DAY is 64-bit, so the
    // product is not computed as an int.
    return clock_.unix_seconds() - ttl_days * SECONDS_PER_DAY;
}

} // namespace vesko::metadata
