#include "vesko_play/controllers/catalog/watch_history.h"

#include "vesko_play/services/library/renamed_entries.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace vesko {
namespace {

/// The entries under "episode:<series>:". Keys are in order, and ';' is the character after ':'.
template <typename Map>
auto episode_entries(const Map& by_key, std::string_view series_identity)
{
    return std::ranges::subrange(
        by_key.lower_bound(fmt::format("{}{}:", EPISODE_KEY_PREFIX, series_identity)),
        by_key.lower_bound(fmt::format("{}{};", EPISODE_KEY_PREFIX, series_identity)));
}

std::optional<ProgressRecord> find_record(const ProgressRecords& records, std::string_view key)
{
    const auto found = records.find(key);
    return found != records.end() ? std::optional(found->second) : std::nullopt;
}

void put_record(ProgressRecords& records, const std::string& key, const std::optional<ProgressRecord>& record)
{
    if (record) {
        records.insert_or_assign(key, *record);
    } else {
        records.erase(key);
    }
}

} // namespace

ProgressRecord WatchHistory::record(std::string_view key) const
{
    return find_record(records_, key).value_or(ProgressRecord());
}

WatchHistory::Range WatchHistory::episodes_of(std::string_view series_identity) const
{
    return episode_entries(records_, series_identity);
}

CardProgress WatchHistory::card_progress(std::string_view key, std::int64_t duration_seconds) const
{
    return erased_ && !records_.contains(key) ? CardProgress()
                                              : apply_progress(duration_seconds, key, records_);
}

void WatchHistory::open(ProgressRecords stored, bool same_source, const std::vector<std::string>& withheld,
                        const std::map<std::string, std::string>& moves)
{
    // What memory withheld was left out, not removed: the store's record is read again as the new list
    // places it. Taken for a removal, it would be neither shown nor withheld, for the next save to write
    // over.
    const std::set<std::string, std::less<>> former_withheld =
        std::exchange(withheld_, {withheld.begin(), withheld.end()});
    for (const std::string& key : withheld) {
        stored.erase(key);
    }
    if (same_source) {
        std::set<std::string_view> arrivals;
        for (const auto& [former, present] : moves) {
            arrivals.insert(present);
        }
        // Of two under one key, the one written last.
        const auto keep_latest = [&](const std::string& key, const ProgressRecord& record) {
            if (const auto [held, is_new] = stored.try_emplace(key, record);
                !is_new && record.updated_at > held->second.updated_at) {
                held->second = record;
            }
        };
        for (const auto& [key, revision] : edited_at_) {
            if (former_withheld.contains(key)) {
                continue;
            }
            const std::optional<ProgressRecord> record = find_record(records_, key);
            if (const auto moved = moves.find(key); moved != moves.end()) {
                // Kept here under the key that the list before gave its title: it goes where its entry went,
                // and another entry may have come under its former key.
                if (record) {
                    keep_latest(moved->second, *record);
                }
            } else if (arrivals.contains(key)) {
                // An entry came under it by a move: what memory held there, if anything, is the same entry.
                if (record) {
                    keep_latest(key, *record);
                }
            } else {
                put_record(stored, key, record);
            }
        }
        replace(stored);
    } else {
        records_ = std::move(stored);
        edited_at_.clear();
    }
    if (std::exchange(erased_, false) || !same_source) {
        all_changed_at_ = ++revision_;
    }
}

void WatchHistory::edit(std::string_view key, const std::optional<ProgressRecord>& record)
{
    // Set here, the record is of the title that holds the key now.
    if (const auto withheld = withheld_.find(key); withheld != withheld_.end()) {
        withheld_.erase(withheld);
    }
    put(key, record);
}

void WatchHistory::put(std::string_view key, const std::optional<ProgressRecord>& record)
{
    const std::string own_key(key);
    put_record(records_, own_key, record);
    edited_at_[own_key] = ++revision_;
}

void WatchHistory::replace(const ProgressRecords& all_records)
{
    ProgressRecords shown;
    const bool withholds =
        std::ranges::any_of(withheld_, [&](const std::string& key) { return all_records.contains(key); });
    if (withholds) {
        shown = all_records;
        for (const std::string& key : withheld_) {
            shown.erase(key);
        }
    }
    const ProgressRecords& records = withholds ? shown : all_records;
    std::vector<std::string> changed;
    for (const auto& [key, record] : records_) {
        if (!records.contains(key)) {
            changed.push_back(key);
        }
    }
    for (const auto& [key, record] : records) {
        if (find_record(records_, key) != record) {
            changed.push_back(key);
        }
    }
    for (const std::string& key : changed) {
        put(key, find_record(records, key));
    }
}

void WatchHistory::withhold(const std::vector<std::string>& keys)
{
    for (const std::string& key : keys) {
        if (withheld_.insert(key).second && records_.contains(key)) {
            put(key, std::nullopt);
        }
    }
}

void WatchHistory::release(const std::vector<std::string>& keys, const ProgressRecords& stored)
{
    for (const std::string& key : keys) {
        if (const auto found = stored.find(key); withheld_.erase(key) > 0 && found != stored.end()) {
            put(key, found->second);
        }
    }
}

void WatchHistory::move(const std::map<std::string, std::string>& moves)
{
    if (std::ranges::any_of(moves, [&](const auto& move) { return records_.contains(move.first); })) {
        // The moves go only where the stores hold nothing: what memory holds there already is the same
        // entry, moved when the list was read, and the one written last is the one to show.
        // All leave before any arrives, so that entries that trade keys both move.
        ProgressRecords moved = records_;
        std::vector<std::pair<std::string, ProgressRecord>> moving;
        for (const auto& [former, present] : moves) {
            if (const auto entry = moved.find(former); entry != moved.end()) {
                moving.emplace_back(present, entry->second);
                moved.erase(entry);
            }
        }
        for (const auto& [present, record] : moving) {
            if (const auto [held, is_new] = moved.try_emplace(present, record);
                !is_new && record.updated_at > held->second.updated_at) {
                held->second = record;
            }
        }
        replace(moved);
    }
}

void WatchHistory::erase_all(Revision kept_after)
{
    ProgressRecords kept;
    for (const auto& [key, revision] : edited_at_) {
        if (revision > kept_after) {
            put_record(kept, key, find_record(records_, key));
        }
    }
    replace(kept);
    all_changed_at_ = ++revision_;
    erased_ = true;
}

bool WatchHistory::changed_since(Revision earlier, std::string_view key) const
{
    const auto edited = edited_at_.find(key);
    return all_changed_at_ > earlier || (edited != edited_at_.end() && edited->second > earlier);
}

bool WatchHistory::series_changed_since(Revision earlier, std::string_view series_identity) const
{
    return all_changed_at_ > earlier
           || std::ranges::any_of(episode_entries(edited_at_, series_identity),
                                  [&](const auto& edit) { return edit.second > earlier; });
}

} // namespace vesko
