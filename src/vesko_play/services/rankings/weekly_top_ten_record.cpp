#include "vesko_play/services/rankings/weekly_top_ten_record.h"

#include "vesko_play/services/metadata/answer_fields.h"

#include <utility>

namespace vesko {
namespace {

using metadata::elements;
using metadata::trimmed_text;

template <typename Value>
void set_if_known(Json& object, const char* key, const std::optional<Value>& value)
{
    if (value) {
        object[key] = *value;
    }
}

std::vector<std::string> read_texts(const Json& list)
{
    std::vector<std::string> texts;
    for (const Json& element : elements(list)) {
        texts.push_back(text_or(element));
    }
    return texts;
}

std::optional<int> read_year(const Json& object)
{
    const auto year = to_integer(field(object, "year"));
    return year && std::in_range<int>(*year) ? std::optional(static_cast<int>(*year)) : std::nullopt;
}

std::optional<std::string> read_wikidata_id(const Json& object)
{
    const Json& id = field(object, "wikidataId");
    return id.is_string() ? std::optional(text_form(id)) : std::nullopt;
}

} // namespace

Json top_ten_record_to_json(const WeeklyTopTenRecord& record)
{
    Json object{{"rank", record.rank},   {"title", record.title},       {"week", record.week},
                {"views", record.views}, {"language", record.language}, {"source", record.source}};
    set_if_known(object, "aliases", record.aliases);
    set_if_known(object, "year", record.year);
    set_if_known(object, "wikidataId", record.wikidata_id);
    if (!record.candidate_entity_ids.empty()) {
        object["candidateEntityIds"] = record.candidate_entity_ids;
    }
    for (const LocalizedCandidate& candidate : record.localized_candidates) {
        Json& entry = object["localizedCandidates"].emplace_back(Json::object());
        entry["aliases"] = candidate.aliases;
        set_if_known(entry, "wikidataId", candidate.wikidata_id);
        set_if_known(entry, "year", candidate.year);
    }
    return object;
}

WeeklyTopTenRecord top_ten_record_from_json(const Json& object)
{
    WeeklyTopTenRecord record{
        .rank = to_integer(field(object, "rank")).value_or(0),
        .title = trimmed_text(field(object, "title")).value_or(""),
        .week = text_or(field(object, "week")),
        .views = to_integer(field(object, "views")).value_or(0),
        .language = text_or(field(object, "language")),
        .source = text_or(field(object, "source")),
        .year = read_year(object),
        .wikidata_id = read_wikidata_id(object),
        .candidate_entity_ids = read_texts(field(object, "candidateEntityIds")),
    };
    if (const Json& aliases = field(object, "aliases"); aliases.is_array()) {
        record.aliases = read_texts(aliases);
    }
    for (const Json& entry : elements(field(object, "localizedCandidates"))) {
        if (entry.is_object()) {
            record.localized_candidates.push_back(
                {read_texts(field(entry, "aliases")), read_wikidata_id(entry), read_year(entry)});
        }
    }
    return record;
}

} // namespace vesko
