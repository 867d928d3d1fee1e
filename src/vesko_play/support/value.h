#pragma once

/// Loosely typed values, as servers and stored documents hold them, and the tolerant ways to read them.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace vesko {

/// Keeps keys in order and tells 5 from 5.0. Mind that `Json x{y}` makes a list, and that `==` compares key
/// order (see same_value).
using Json = nlohmann::ordered_json;

/// Null, false, zero and empty texts, lists and objects are empty; "0" and " " are not.
bool is_empty(const Json& value);

/// Text as it is; 123, 12.0, "True", "False" and "None"; a list or object as compact JSON.
std::string text_form(const Json& value);
/// The text form, or `fallback` for an empty value.
std::string text_or(const Json& value, std::string_view fallback = {});

/// The value under `key`; null when there is none or `object` is no object.
const Json& field(const Json& object, std::string_view key);
/// The first value under `keys` that is not empty, else null.
const Json& first_present(const Json& object, std::initializer_list<std::string_view> keys);

/// A number, a truth value or a text that parse_double reads. The result need not be finite.
std::optional<double> to_double(const Json& value);
/// A number without its fraction, a truth value or a text that parse_integer reads.
std::optional<std::int64_t> to_integer(const Json& value);
/// A truth value, or what to_integer reads, true unless it is zero: "0" and "1" are flags, "false" is not.
std::optional<bool> to_flag(const Json& value);

/// Equality that ignores the order of keys.
bool same_value(const Json& left, const Json& right);

} // namespace vesko
