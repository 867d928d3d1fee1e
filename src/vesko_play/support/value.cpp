#include "vesko_play/support/value.h"

#include "vesko_play/support/json.h"
#include "vesko_play/support/number.h"

#include <algorithm>
#include <utility>

namespace vesko {
namespace {

const Json& null_value()
{
    static const Json NULL_VALUE;
    return NULL_VALUE;
}

} // namespace

bool is_empty(const Json& value)
{
    if (value.is_string()) {
        return value.get_ref<const std::string&>().empty();
    }
    if (value.is_boolean() || value.is_number()) {
        return to_double(value) == 0.0;
    }
    return value.empty();
}

std::string text_form(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return value.get<std::string>();
    case Json::value_t::null:
        return "None";
    case Json::value_t::boolean:
        return value.get<bool>() ? "True" : "False";
    case Json::value_t::number_float:
        return double_text(value.get<double>());
    default:
        return dump_json(value);
    }
}

std::string text_or(const Json& value, std::string_view fallback)
{
    return is_empty(value) ? std::string(fallback) : text_form(value);
}

const Json& field(const Json& object, std::string_view key)
{
    if (object.is_object()) {
        for (const auto& [name, value] : object.get_ref<const Json::object_t&>()) {
            if (name == key) {
                return value;
            }
        }
    }
    return null_value();
}

const Json& first_present(const Json& object, std::initializer_list<std::string_view> keys)
{
    for (const auto key : keys) {
        if (const Json& value = field(object, key); !is_empty(value)) {
            return value;
        }
    }
    return null_value();
}

std::optional<double> to_double(const Json& value)
{
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? 1.0 : 0.0;
    }
    return value.is_string() ? parse_double(value.get_ref<const std::string&>()) : std::nullopt;
}

std::optional<std::int64_t> to_integer(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::number_unsigned:
        if (!std::in_range<std::int64_t>(value.get<std::uint64_t>())) {
            return std::nullopt;
        }
        [[fallthrough]];
    case Json::value_t::number_integer:
        return value.get<std::int64_t>();
    case Json::value_t::number_float:
        return truncate_to_integer(value.get<double>());
    case Json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case Json::value_t::string:
        return parse_integer(value.get_ref<const std::string&>());
    default:
        return std::nullopt;
    }
}

std::optional<bool> to_flag(const Json& value)
{
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    const std::optional<std::int64_t> number = to_integer(value);
    return number ? std::optional(*number != 0) : std::nullopt;
}

bool same_value(const Json& left, const Json& right)
{
    if (left.is_object() && right.is_object()) {
        return left.size() == right.size()
               && std::ranges::all_of(left.get_ref<const Json::object_t&>(), [&](const auto& entry) {
                      const auto other = right.find(entry.first);
                      return other != right.end() && same_value(entry.second, *other);
                  });
    }
    if (left.is_array() && right.is_array()) {
        return std::equal(left.begin(), left.end(), right.begin(), right.end(), same_value);
    }
    return left == right;
}

} // namespace vesko
