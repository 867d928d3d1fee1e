#include "vesko_play/services/sync/library_merge.h"

#include "vesko_play/services/library/library_lock.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace vesko {
namespace {

constexpr std::int64_t NS_PER_MS = 1'000'000;
constexpr std::int64_t LATEST_MS = std::numeric_limits<std::int64_t>::max() / NS_PER_MS - 1;

/// Builds a snapshot that holds each record once: of two entries for one title, the later one's values.
class SnapshotBuilder {
public:
    void add(SyncRecord record, std::string local_key)
    {
        const auto [place, is_new] = places_.try_emplace(record_key(record), entries_.size());
        (is_new ? entries_.emplace_back() : entries_[place->second]) = {std::move(record),
                                                                        std::move(local_key)};
    }

    void add_if_missing(const SnapshotEntry& entry)
    {
        if (places_.try_emplace(record_key(entry.record), entries_.size()).second) {
            entries_.push_back(entry);
        }
    }

    Snapshot take() { return std::move(entries_); }

private:
    Snapshot entries_;
    std::unordered_map<std::string, std::size_t> places_;
};

std::string local_key_of(const Favorite& favorite)
{
    return favorite.type + ':' + favorite.id;
}

/// The store entry that stands for each record, by record key. The record alone does not tell: a playlist
/// gives the qualities of one channel the same identifier, and a title that is renamed gets a new entry.
std::unordered_map<std::string, std::string> local_keys_in(const Snapshot& snapshot)
{
    std::unordered_map<std::string, std::string> keys;
    for (const SnapshotEntry& entry : snapshot) {
        keys.emplace(record_key(entry.record), entry.local_key);
    }
    return keys;
}

/// The server stamps changes as they arrive, so sending the oldest first keeps the order of the history.
std::vector<const ProgressRecords::value_type*> oldest_first(const ProgressRecords& records)
{
    std::vector<const ProgressRecords::value_type*> entries;
    entries.reserve(records.size());
    for (const auto& entry : records) {
        entries.push_back(&entry);
    }
    std::ranges::stable_sort(entries, {}, [](const auto* entry) { return entry->second.updated_at; });
    return entries;
}

ProgressRecord progress_in(const RemoteChange& change)
{
    const SyncRecord& record = change.record;
    if (!record.position_ms || !record.duration_ms || !change.updated_at_ms) {
        throw std::invalid_argument("Sync progress without position, duration or time");
    }
    return {.position_ms = std::max<std::int64_t>(0, *record.position_ms),
            .duration_ms = std::max<std::int64_t>(0, *record.duration_ms),
            .completed = record.completed,
            .updated_at = std::clamp<std::int64_t>(*change.updated_at_ms, 0, LATEST_MS) * NS_PER_MS};
}

/// One that is not is skipped: failing the page would fetch it again at every sync, and fail again.
bool is_applicable(const RemoteChange& change)
{
    return change.missing_key.empty();
}

/// The server's times are whole milliseconds.
bool agrees_with(ProgressRecord held, const ProgressRecord& remote)
{
    held.updated_at -= held.updated_at % NS_PER_MS;
    return held == remote;
}

} // namespace

LibraryMerge::LibraryMerge(SnapshotOrigin origin, const FavoriteStore& favorites,
                           const WatchProgressStore& progress, const ChangeQueue& queue,
                           ContentMatcher& matcher, std::uint64_t moves_seen)
    : origin_(std::move(origin)),
      favorites_(favorites),
      progress_(progress),
      queue_(queue),
      matcher_(matcher),
      moves_seen_(moves_seen)
{}

void LibraryMerge::capture()
{
    library_ = read_stores();
    for (const auto& [key, record] : library_.progress) {
        matcher_.hydrate_for(key);
    }
    queue_edits();
}

void LibraryMerge::apply(std::span<const RemoteChange> changes)
{
    bool more_episodes = false;
    for (const RemoteChange& change : changes) {
        more_episodes |=
            is_applicable(change) && !change.record.deleted && matcher_.hydrate_for(change.record.content);
    }

    // From here on no save can fall between reading the stores and remembering them.
    const std::scoped_lock lock(LIBRARY_LOCK);
    if (Library now = read_stores(); more_episodes || now != library_) {
        library_ = std::move(now);
        queue_edits();
    }

    bool favorites_changed = false;
    SyncedProgress writes;
    auto local_keys = local_keys_in(remembered_);
    for (const RemoteChange* change : applicable(changes)) {
        const std::string& local_key = local_keys[record_key(change->record)];
        if (change->record.kind == FAVORITE_KIND) {
            favorites_changed |= merge_favorite(change->record, local_key);
        } else if (change->record.kind == PROGRESS_KIND) {
            merge_progress(*change, local_key, writes);
        }
    }
    if (favorites_changed) {
        favorites_.save_source(origin_.fingerprint, library_.favorites);
    }
    progress_.save_synced(origin_.fingerprint, writes);
    if (favorites_changed || !writes.empty()) {
        remembered_ = snapshot(); // or the next capture would send the server's own values back
        queue_.remember(origin_, remembered_);
    }
    writes_seen_ = LibraryWrite::count();
}

Library LibraryMerge::read_stores() const
{
    const std::scoped_lock lock(LIBRARY_LOCK);
    if (LibraryMove::count() != moves_seen_) {
        throw std::runtime_error("The library was moved for a newer catalogue");
    }
    return {.favorites = favorites_.read_source(origin_.fingerprint),
            .progress = progress_.read_source(origin_.fingerprint)};
}

Snapshot LibraryMerge::snapshot()
{
    SnapshotBuilder builder;
    std::unordered_set<std::string> favorite_keys;
    for (const Favorite& favorite : library_.favorites) {
        favorite_keys.insert(local_key_of(favorite));
    }
    const auto held = [&](const SyncRecord& record, const std::string& local_key) {
        return record.kind == FAVORITE_KIND ? favorite_keys.contains(local_key)
                                            : library_.progress.contains(local_key);
    };
    // What the account holds for an identifier that the list now gives another title is the record of the
    // entry remembered for it, which is still here though the list no longer names its title so: the entry of
    // the title now under the identifier is not sent for it, or the account's other computers would write it
    // over that entry.
    const auto remembered_keys = local_keys_in(remembered_);
    const auto contested = [&](const SyncRecord& record, const std::string& local_key) {
        const auto remembered = remembered_keys.find(record_key(record));
        return remembered != remembered_keys.end() && remembered->second != local_key
               && held(record, remembered->second) && !identifies(remembered->second, record);
    };
    const auto add = [&](SyncRecord record, const std::string& local_key) {
        if (!contested(record, local_key)) {
            builder.add(std::move(record), local_key);
        }
    };
    for (const Favorite& favorite : library_.favorites) {
        if (std::optional<ContentIdentity> content = matcher_.identify_favorite(favorite)) {
            add({.kind = std::string(FAVORITE_KIND), .content = std::move(*content), .is_favorite = true},
                local_key_of(favorite));
        }
    }
    for (const auto* entry : oldest_first(library_.progress)) {
        const auto& [key, record] = *entry;
        if (std::optional<ContentIdentity> content = matcher_.identify_progress(key);
            content && record.duration_ms > 0) {
            add({.kind = std::string(PROGRESS_KIND),
                 .content = std::move(*content),
                 .position_ms = record.position_ms,
                 .duration_ms = record.duration_ms,
                 .completed = record.completed,
                 .restart = record.restart},
                key);
        }
    }

    // Only what has left its store was removed. An entry that merely matches nothing today (its series failed
    // to load, its title is off the list, its duration is unknown) stays as it was remembered.
    for (const SnapshotEntry& entry : remembered_) {
        if (held(entry.record, entry.local_key)) {
            builder.add_if_missing(entry);
        }
    }
    return builder.take();
}

bool LibraryMerge::identifies(const std::string& local_key, const SyncRecord& record)
{
    if (record.kind != FAVORITE_KIND) {
        return matcher_.identify_progress(local_key) == record.content;
    }
    const auto favorite = std::ranges::find(library_.favorites, local_key, local_key_of);
    return favorite != library_.favorites.end() && matcher_.identify_favorite(*favorite) == record.content;
}

/// Of a record remembered for an entry that is still here, under a key that the list no longer names by the
/// record's identifier: the account's changes of it are of that entry's title, and not of the one the
/// identifier names now. They are left, as a change of a title off the list is.
bool LibraryMerge::held_elsewhere(const SyncRecord& record, const std::string& local_key)
{
    const bool held =
        record.kind == FAVORITE_KIND
            ? std::ranges::find(library_.favorites, local_key, local_key_of) != library_.favorites.end()
            : library_.progress.contains(local_key);
    return !local_key.empty() && held && !identifies(local_key, record);
}

void LibraryMerge::queue_edits()
{
    if (std::string tokens = favorites_.file_token() + progress_.file_token();
        tokens != origin_.file_tokens) {
        origin_.file_tokens = std::move(tokens);
        remembered_ = queue_.remembered(origin_);
    }
    Snapshot current = snapshot();
    leave_moves_to_later_records(current);
    if (current != remembered_) {
        queue_.capture(origin_, remembered_, current);
        remembered_ = std::move(current);
    }
}

/// A progress that the list moved to another key, unchanged since it was last sent under the identifier of
/// then, is no edit of its title's record under the identifier of now: where the account holds a later
/// record of that (another computer moved it first, and went on watching), the record is brought here as
/// one that could not be applied when it came, and this one is not sent over it.
void LibraryMerge::leave_moves_to_later_records(Snapshot& current) const
{
    std::unordered_set<std::string> remembered_records;
    std::unordered_map<std::string, const SyncRecord*> remembered_at;
    for (const SnapshotEntry& entry : remembered_) {
        remembered_records.insert(record_key(entry.record));
        if (entry.record.kind == PROGRESS_KIND) {
            remembered_at.emplace(entry.local_key, &entry.record);
        }
    }
    std::erase_if(current, [&](const SnapshotEntry& entry) {
        const SyncRecord& record = entry.record;
        const auto before = remembered_at.find(entry.local_key);
        if (record.kind != PROGRESS_KIND || remembered_records.contains(record_key(record))
            || before == remembered_at.end() || before->second->content == record.content
            || before->second->position_ms != record.position_ms
            || before->second->duration_ms != record.duration_ms
            || before->second->completed != record.completed) {
            return false;
        }
        const auto held = library_.progress.find(entry.local_key);
        const std::optional<RemoteChange> reported = queue_.reported(record);
        return held != library_.progress.end() && reported && !reported->record.deleted
               && reported->updated_at_ms && *reported->updated_at_ms > held->second.updated_at / NS_PER_MS;
    });
}

std::vector<const RemoteChange*> LibraryMerge::applicable(std::span<const RemoteChange> changes) const
{
    std::unordered_set<std::string> blocked;
    for (const SyncChange& queued : queue_.pending_changes()) {
        blocked.insert(record_key(queued.record));
    }
    std::vector<const RemoteChange*> open;
    for (const RemoteChange& change : changes) {
        if (is_applicable(change) && (blocked.empty() || !blocked.contains(record_key(change.record)))) {
            open.push_back(&change);
        }
    }
    return open;
}

// A favourite that is already there keeps its place.
bool LibraryMerge::merge_favorite(const SyncRecord& record, const std::string& local_key)
{
    const std::optional<Favorite> title = matcher_.favorite_of(record.content);
    if (!title || (local_key != local_key_of(*title) && held_elsewhere(record, local_key))) {
        return false;
    }
    const auto is_title = [&](const Favorite& held) {
        return (held.id == title->id && matcher_.identify_favorite(held) == record.content)
               || (local_key.ends_with(held.id) && local_key_of(held) == local_key);
    };
    if (!record.is_favorite || record.deleted) {
        return std::erase_if(library_.favorites, is_title) > 0;
    }
    const auto held = std::ranges::find_if(library_.favorites, is_title);
    if (held != library_.favorites.end() && matcher_.identify_favorite(*held) == record.content) {
        return false;
    }
    const Favorites added = FavoriteStore::sanitize_items({*title});
    if (added.empty()) {
        return false;
    }
    // One that the catalogue no longer knows is this title under a former name.
    (held != library_.favorites.end() ? *held : library_.favorites.emplace_back()) = added.front();
    return true;
}

void LibraryMerge::merge_progress(const RemoteChange& change, const std::string& local_key,
                                  SyncedProgress& writes)
{
    std::optional<std::string> key = matcher_.progress_key_of(change.record.content);
    if (!key || (key != local_key && held_elsewhere(change.record, local_key))) {
        return;
    }
    if (key != local_key && matcher_.identify_progress(local_key) == change.record.content) {
        key = local_key;
    }
    if (change.record.deleted) {
        if (library_.progress.erase(*key) > 0) {
            writes[*key] = std::nullopt;
        }
        return;
    }
    ProgressRecord remote = progress_in(change);
    if (const auto held = library_.progress.find(*key);
        held != library_.progress.end() && agrees_with(held->second, remote)) {
        return;
    }
    // The changes of one push may share a time; a nanosecond apart, they keep the order in which they came.
    remote.updated_at += written_at_[remote.updated_at]++;
    library_.progress[*key] = remote;
    writes[*key] = remote;
}

} // namespace vesko
