#pragma once

/// Remembers, in one SQLite file, what the sources answered for each title: a match, or that there is none.

#include "vesko_play/services/metadata/models.h"
#include "vesko_play/support/clock.h"
#include "vesko_play/support/sqlite.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vesko::metadata {

/// A title as the provider lists it. Titles of one type that normalise alike share a row.
struct TypedTitle {
    std::string_view nome_servidor;
    ContentType tipo = ContentType::Movie;
};

/// For how many days a row answers. Freshness is judged at each read, never stored.
struct TimeToLive {
    int found_days = 0;
    int not_found_days = 0;
};

/// A fresh row. Without a match, it says that the sources had none.
struct CacheState {
    std::optional<MetadataMatch> match;
};

/// One entry for each title asked for, in the same order; null where there is no fresh row.
using CacheStates = std::vector<std::shared_ptr<const CacheState>>;

/// Usable from any thread. The file is first touched by an operation, and failures are
/// `sqlite::DatabaseError`s.
class MetadataRepository {
public:
    MetadataRepository(std::filesystem::path path, const Clock& clock);

    /// Nothing when the sources have to be asked.
    std::optional<CacheState> get(const TypedTitle& title, TimeToLive ttl) const;

    void save(const MetadataMatch& match);
    /// Only for an answer without a match, never for a failed request.
    void save_not_found(const TypedTitle& title);

    /// Both read a whole catalogue's rows in one pass over the file; the first leaves out those without a
    /// match.
    CacheStates load_found_for_items(std::span<const TypedTitle> items, int ttl_days) const;
    CacheStates load_states_for_items(std::span<const TypedTitle> items, TimeToLive ttl) const;

private:
    sqlite::Database connect() const;
    std::int64_t oldest_fresh(int ttl_days) const;
    CacheStates load(std::span<const TypedTitle> items, std::int64_t found_since,
                     std::int64_t not_found_since) const;

    std::filesystem::path path_;
    const Clock& clock_;
};

} // namespace vesko::metadata
