/*
 * Converts sync records to JSON text and back, in three forms: a local change, a change from the
 * server and a snapshot of the library. Writing starts in `record_to_json`, and each form adds its
 * own keys to that object. Reading goes through `Members`, from which `read_record` takes the
 * shared part and each parse function the rest. A missing required key throws, while a remote
 * change that lacks only what applying it needs comes back with `missing_key` set. Nothing is kept
 * between calls.
 */
#include "vesko_play/services/sync/sync_record.h"

#include "vesko_play/support/json.h"
#include "vesko_play/support/number.h"

#include <fmt/format.h>
#include <simdjson.h>

#include <iterator>
#include <stdexcept>
#include <utility>

namespace vesko {
namespace {

// Writes only the keys that the kind and the content type call for. A key left out reads back as
// the default in `read_record`: no series, season and episode 0, flags false.
Json record_to_json(const SyncRecord& record)
{
    const ContentIdentity& content = record.content;
    Json object = {{"sourceFingerprint", content.source_fingerprint},
                   {"contentType", content.content_type},
                   {"contentId", content.content_id}};
    if (content.content_type == EPISODE_TYPE) {
        object["seriesId"] = content.series_id;
        object["seasonNumber"] = content.season_number;
        object["episodeNumber"] = content.episode_number;
    }
    object["kind"] = record.kind;
    if (record.kind == FAVORITE_KIND) {
        object["isFavorite"] = record.is_favorite;
    } else {
        // An absent position or duration is written as 0, so it reads back as 0 and no longer as
        // absent.
        object["positionMs"] = record.position_ms.value_or(0);
        object["durationMs"] = record.duration_ms.value_or(0);
        object["completed"] = record.completed;
    }
    if (record.restart) {
        object["restart"] = true;
    }
    if (record.deleted) {
        object["deleted"] = true;
    }
    return object;
}

/// Reads the members of one object. A whole library is read at every sync, hence simdjson.
class Members {
public:
    explicit Members(simdjson::simdjson_result<simdjson::dom::element> parsed)
    {
        // `get` passes on a parse error, so this throws both for broken JSON and for a root that
        // is no object. `object_` points into the parser's memory: the parser must outlive this
        // object.
        if (parsed.get(object_) != simdjson::SUCCESS) {
            throw std::invalid_argument("Invalid sync record");
        }
    }

    std::optional<std::int64_t> integer(std::string_view key) const
    {
        const auto member = object_[key];
        // The whole number is tried first because the double read also accepts one and would round
        // it above 2^53: 9007199254740993 would come out as 9007199254740992. A missing key, null,
        // a boolean or a list fails all three reads and gives no value.
        if (std::int64_t whole = 0; member.get(whole) == simdjson::SUCCESS) {
            return whole;
        }
        if (double number = 0; member.get(number) == simdjson::SUCCESS) {
            return truncate_to_integer(number);
        }
        if (std::string_view digits; member.get(digits) == simdjson::SUCCESS) {
            return parse_integer(digits);
        }
        return std::nullopt;
    }

    std::optional<std::string> text(std::string_view key) const
    {
        // An identifier may come as a number: `"contentId": 42` and `"contentId": "42"` both give
        // the text 42.
        if (std::string_view written; object_[key].get(written) == simdjson::SUCCESS) {
            return std::string(written);
        }
        const std::optional<std::int64_t> number = integer(key);
        return number ? std::optional(std::to_string(*number)) : std::nullopt;
    }

    bool flag(std::string_view key) const
    {
        // A missing or unreadable value also gives false. Where that must be told from a real
        // false, ask `has_flag`.
        bool set = false;
        return object_[key].get(set) == simdjson::SUCCESS ? set : integer(key).value_or(0) != 0;
    }

    bool has_integer(std::string_view key) const { return integer(key).has_value(); }

    /// Whether `flag` reads a value that is there, and not a default.
    bool has_flag(std::string_view key) const { return object_[key].is_bool() || has_integer(key); }

    /// Whether the key is there and not null.
    bool has(std::string_view key) const
    {
        const auto member = object_[key];
        return member.error() == simdjson::SUCCESS && !member.is_null();
    }

    std::int64_t required_integer(std::string_view key) const { return required(integer(key), key); }
    std::string required_text(std::string_view key) const { return required(text(key), key); }

private:
    template <typename Value>
    static Value required(std::optional<Value> value, std::string_view key)
    {
        if (!value) {
            throw std::invalid_argument(fmt::format("Sync record without {}", key));
        }
        return std::move(*value);
    }

    simdjson::dom::object object_;
};

// The initialisers run in order, so the exception names the first required text that is missing.
// Position and duration stay optional, which keeps 0 apart from absent.
SyncRecord read_record(const Members& members)
{
    return {.kind = members.required_text("kind"),
            .content = {.source_fingerprint = members.required_text("sourceFingerprint"),
                        .content_type = members.required_text("contentType"),
                        .content_id = members.required_text("contentId"),
                        .series_id = members.text("seriesId").value_or(""),
                        .season_number = members.integer("seasonNumber").value_or(0),
                        .episode_number = members.integer("episodeNumber").value_or(0)},
            .is_favorite = members.flag("isFavorite"),
            .position_ms = members.integer("positionMs"),
            .duration_ms = members.integer("durationMs"),
            .completed = members.flag("completed"),
            .restart = members.flag("restart"),
            .deleted = members.flag("deleted")};
}

/// What applying a change reads with no default, beyond the keys that every record has. A deletion needs only
/// what the last row asks.
///
/// | change                 | needs                                                  |
/// |------------------------|--------------------------------------------------------|
/// | favourite              | `isFavorite`, a flag                                   |
/// | progress               | `positionMs`, `durationMs`, `updatedAt`, whole numbers |
/// | any, where they are on | `deleted` and `completed`, flags                       |
std::string missing_for_apply(const Members& members, const SyncRecord& record)
{
    // This comes before the test for a deletion because `flag` turns an unreadable `deleted` into
    // false, and a tombstone would pass for a live record. An absent or null key is accepted as
    // false; `"completed": []` returns "completed".
    for (const std::string_view key : {"deleted", "completed"}) {
        if (members.has(key) && !members.has_flag(key)) {
            return std::string(key);
        }
    }
    if (record.deleted) {
        return {};
    }
    if (record.kind == FAVORITE_KIND && !members.has_flag("isFavorite")) {
        return "isFavorite";
    }
    if (record.kind == PROGRESS_KIND) {
        for (const std::string_view key : {"positionMs", "durationMs", "updatedAt"}) {
            if (!members.has_integer(key)) {
                return std::string(key);
            }
        }
    }
    return {};
}

} // namespace

// Writing the text parts as JSON strings keeps their borders clear whatever they contain. Episode
// 10 of season 2 of series 7 from source f gives `["f","episode","7",2,10,"s2:e10"]`. Changing the
// order or the form changes the key of every title.
std::string content_key(const ContentIdentity& content)
{
    std::string key = "[";
    for (const std::string* part : {&content.source_fingerprint, &content.content_type, &content.series_id}) {
        append_json_string(key, *part);
        key += ',';
    }
    fmt::format_to(std::back_inserter(key), "{},{},", content.season_number, content.episode_number);
    append_json_string(key, content.content_id);
    key += ']';
    return key;
}

std::string record_key(const SyncRecord& record)
{
    return content_key(record.content) + record.kind;
}

Json change_to_json(const SyncChange& change)
{
    Json object = record_to_json(change.record);
    object["operationId"] = change.operation_id;
    object["baseVersion"] = change.base_version;
    return object;
}

std::string change_text(const SyncChange& change)
{
    return dump_json(change_to_json(change), {.ascii_only = true, .spaced = true});
}

std::string snapshot_text(const Snapshot& snapshot)
{
    Json list = Json::array();
    for (const SnapshotEntry& entry : snapshot) {
        // `emplace_back` returns the element inside the list, so the local key lands in the stored
        // object and not in a copy.
        list.emplace_back(record_to_json(entry.record))["localKey"] = entry.local_key;
    }
    // With sorted keys, the text does not depend on the order in which the members were added.
    return dump_json(list, {.ascii_only = true, .spaced = true, .sorted_keys = true});
}

SyncChange parse_change(std::string_view text)
{
    // Declared before `members`, which reads from its memory. The record holds its own copies of
    // the texts, so it can outlive the parser.
    simdjson::dom::parser parser;
    const Members members(parser.parse(text.data(), text.size()));
    return {.record = read_record(members),
            .operation_id = members.required_text("operationId"),
            .base_version = members.required_integer("baseVersion")};
}

RemoteChange parse_remote_change(std::string_view text)
{
    simdjson::dom::parser parser;
    const Members members(parser.parse(text.data(), text.size()));
    RemoteChange change{.record = read_record(members),
                        .operation_id = members.text("operationId").value_or(""),
                        .version = members.required_integer("version"),
                        .updated_at_ms = members.integer("updatedAt")};
    // Runs after the record is read, because its kind and its deletion mark decide which keys are
    // needed.
    change.missing_key = missing_for_apply(members, change.record);
    return change;
}

Snapshot parse_snapshot(std::string_view text)
{
    simdjson::dom::parser parser;
    simdjson::dom::array list;
    if (parser.parse(text.data(), text.size()).get(list) != simdjson::SUCCESS) {
        throw std::invalid_argument("Invalid sync snapshot");
    }
    Snapshot snapshot;
    snapshot.reserve(list.size());
    // One entry that cannot be read throws for the whole snapshot; a shortened list is never
    // returned.
    for (const simdjson::dom::element element : list) {
        const Members members{simdjson::dom::element(element)};
        snapshot.push_back(
            {.record = read_record(members), .local_key = members.text("localKey").value_or("")});
    }
    return snapshot;
}

} // namespace vesko
