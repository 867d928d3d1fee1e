#pragma once

/// What the library sync exchanges with the account server, and its JSON forms.
///
/// These members are all that can be queued or sent: no title, address or credential has a place here.

#include "vesko_play/support/value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesko {

inline constexpr std::string_view FAVORITE_KIND = "favorite";
inline constexpr std::string_view PROGRESS_KIND = "progress";
inline constexpr std::string_view EPISODE_TYPE = "episode";

/// A title as every computer of an account knows it.
struct ContentIdentity {
    std::string source_fingerprint;
    std::string content_type; ///< "movie", "series", "channel" or "episode"
    std::string content_id;   ///< the provider's identifier; "s2:e10" for an episode
    std::string series_id{};
    std::int64_t season_number = 0;
    std::int64_t episode_number = 0;

    friend bool operator==(const ContentIdentity&, const ContentIdentity&) = default;
};

/// One favourite or one progress entry. With `deleted` it is a tombstone.
struct SyncRecord {
    std::string kind;
    ContentIdentity content;
    bool is_favorite = false;
    std::optional<std::int64_t> position_ms{};
    std::optional<std::int64_t> duration_ms{};
    bool completed = false;
    bool restart = false;
    bool deleted = false;

    friend bool operator==(const SyncRecord&, const SyncRecord&) = default;
};

/// A local edit on its way to the server.
struct SyncChange {
    SyncRecord record;
    std::string operation_id;
    std::int64_t base_version = 0; ///< the server's version of the record when the edit was captured
};

/// A record as the server holds it.
struct RemoteChange {
    SyncRecord record;
    std::string operation_id; ///< of the edit that led to it, when the server says
    std::int64_t version = 0;
    std::optional<std::int64_t> updated_at_ms{};
    /// A key that applying the change to the library needs and that it lacks or holds in a form that cannot
    /// be read; empty when it has them all.
    std::string missing_key{};
};

/// A record of the local library, and the store entry that it describes.
struct SnapshotEntry {
    SyncRecord record;
    std::string local_key;

    friend bool operator==(const SnapshotEntry&, const SnapshotEntry&) = default;
};

using Snapshot = std::vector<SnapshotEntry>;

/// The identity as one text, which is the same on every computer.
std::string content_key(const ContentIdentity& content);

/// Tells the records of a profile apart: one title can have a favourite and a progress entry.
std::string record_key(const SyncRecord& record);

/// The change as it is sent.
Json change_to_json(const SyncChange& change);

std::string change_text(const SyncChange& change);
std::string snapshot_text(const Snapshot& snapshot);

/// These throw `std::invalid_argument` for a text that is not JSON or lacks a key that every record has. A
/// remote change that lacks only what applying it needs says so in `missing_key`: the protocol still reads
/// its version.
SyncChange parse_change(std::string_view text);
RemoteChange parse_remote_change(std::string_view text);
Snapshot parse_snapshot(std::string_view text);

} // namespace vesko
