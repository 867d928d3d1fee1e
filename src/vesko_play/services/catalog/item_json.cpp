/*
 * Converts single records to and from JSON by walking the shared field table. Writing goes through
 * `record_to_json` and the `to_value` overloads, reading through `record_from_json` and the `read`
 * overloads, each chosen by the field's type. Both directions recurse through the public episode
 * functions when a field holds episodes. Keys that the table lacks travel in `extra`, so they
 * survive a round trip.
 */
#include "vesko_play/services/catalog/item_json.h"

#include "vesko_play/services/catalog/item_fields.h"

#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace vesko {
namespace {

template <typename Value>
Json to_value(const Value& value)
{
    return value;
}

Json to_value(const EpisodeItem& episode)
{
    return item_to_json(episode);
}

// More specialised than the generic overload, so spans land here and each element picks its own
// conversion.
template <typename Element>
Json to_value(std::span<const Element> elements)
{
    Json list = Json::array();
    for (const Element& element : elements) {
        list.push_back(to_value(element));
    }
    return list;
}

template <typename Record>
Json record_to_json(const Record& record)
{
    Json object = Json::object();
    for_each_field(
        record, [&](std::string_view key, const auto& value) { object[std::string(key)] = to_value(value); });
    return object;
}

void read(SharedText& target, const Json& value)
{
    target = text_or(value);
}

void read(Integer& target, const Json& value)
{
    target = to_integer(value).value_or(0);
}

void read(Number& target, const Json& value)
{
    target = to_double(value).value_or(0.0);
}

void read(Flag& target, const Json& value)
{
    target = !is_empty(value);
}

template <typename Element>
void read(SharedList<Element>& target, const Json& value)
{
    // Leaving before the assignment keeps the field as it was, which in a fresh record is absent.
    if (!value.is_array()) {
        return;
    }
    std::vector<Element> elements;
    for (const Json& element : value) {
        if constexpr (std::is_same_v<Element, std::string>) {
            elements.push_back(text_form(element));
        } else if constexpr (std::is_same_v<Element, std::int64_t>) {
            // An unreadable number still takes its place as 0, so later elements keep their
            // positions.
            elements.push_back(to_integer(element).value_or(0));
        } else if (element.is_object()) {
            elements.push_back(episode_from_json(element));
        }
    }
    target = std::move(elements);
}

template <typename Record>
Record record_from_json(const Json& object)
{
    Record record;
    if (!object.is_object()) {
        return record;
    }
    Json extra;
    // Carried from key to key, so input in the table's order matches at the first comparison. A
    // key that the table lacks costs one full pass and leaves the hint at the same place in the
    // cycle.
    std::size_t hint = 0;
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        if (const auto* spec = find_field<Record>(entry.key(), hint)) {
            std::visit([&](auto member) { read(record.*member, entry.value()); }, spec->member);
        } else {
            extra[entry.key()] = entry.value();
        }
    }
    record.extra.assign(std::move(extra));
    return record;
}

} // namespace

Json item_to_json(const CatalogItem& item)
{
    return record_to_json(item);
}

Json item_to_json(const EpisodeItem& episode)
{
    return record_to_json(episode);
}

CatalogItem item_from_json(const Json& object)
{
    return record_from_json<CatalogItem>(object);
}

EpisodeItem episode_from_json(const Json& object)
{
    return record_from_json<EpisodeItem>(object);
}

} // namespace vesko
