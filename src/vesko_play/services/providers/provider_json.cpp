/*
 * Reads the JSON replies of providers and gives forgiving access to their values.
 * `ProviderDocument::parse` first brings the bytes to UTF-8 and then tries stricter to looser
 * readings until one succeeds. A `ProviderValue` wraps one element or nothing, and a failed lookup
 * gives the latter, so lookups can be chained without checks. The elements point into the parsed
 * document, which must therefore outlive them.
 */
#include "vesko_play/services/providers/provider_json.h"

#include "vesko_play/support/charset.h"
#include "vesko_play/support/json.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/text.h"

#include <cmath>

namespace vesko {
namespace {

using namespace std::string_view_literals;
using Type = simdjson::dom::element_type;

/// UTF-16 or UTF-32, by the byte-order mark or by the zeros around the first character, which is ASCII.
std::string_view wide_encoding(std::string_view bytes)
{
    const auto zero_at = [&](std::size_t index) { return index < bytes.size() && bytes[index] == '\0'; };
    // An opening "{" is 00 7B in UTF-16BE and 00 00 00 7B in UTF-32BE, so the second byte settles
    // the width.
    if (zero_at(0) || bytes.starts_with("\xFE\xFF"sv)) {
        return zero_at(1) ? "UTF-32BE" : "UTF-16BE";
    }
    if (zero_at(1) || bytes.starts_with("\xFF\xFE"sv)) {
        // The UTF-32LE mark FF FE 00 00 begins with the whole UTF-16LE mark, so the next two bytes
        // must be looked at as well.
        return zero_at(2) && zero_at(3) ? "UTF-32LE" : "UTF-16LE";
    }
    return {};
}

} // namespace

bool ProviderValue::is_empty() const
{
    if (!element_) {
        return true;
    }
    switch (element_->type()) {
    case Type::NULL_VALUE:
        return true;
    case Type::STRING:
        // `value_unsafe` skips the error check, which is valid because the type has just been
        // tested; this holds for its other uses here too.
        return element_->get_string().value_unsafe().empty();
    case Type::ARRAY:
        return element_->get_array().value_unsafe().size() == 0;
    case Type::OBJECT:
        return element_->get_object().value_unsafe().size() == 0;
    default:
        // Numbers and booleans remain, so 0 and `false` count as empty, while the text "0" does
        // not.
        return number() == 0.0;
    }
}

ProviderValue ProviderValue::operator[](std::string_view key) const
{
    simdjson::dom::element member;
    // `at_key` reports an error for a value that is not an object as well as for a missing key,
    // and both give the empty value. Of a repeated key it finds the first.
    return element_ && element_->at_key(key).get(member) == simdjson::SUCCESS ? ProviderValue(member)
                                                                              : ProviderValue();
}

std::vector<ProviderValue> ProviderValue::elements() const
{
    std::vector<ProviderValue> values;
    if (is_list()) {
        const simdjson::dom::array list = element_->get_array().value_unsafe();
        // simdjson caps the size it reports for very long arrays, so it serves as a hint for the
        // reservation and not as the loop's bound.
        values.reserve(list.size());
        for (const simdjson::dom::element element : list) {
            values.emplace_back(element);
        }
    }
    return values;
}

std::vector<ProviderValue> ProviderValue::records() const
{
    std::vector<ProviderValue> values = elements();
    // Drops stray nulls, texts and numbers between the records and keeps the order of the rest.
    std::erase_if(values, [](ProviderValue value) { return !value.is_object(); });
    return values;
}

std::vector<std::pair<std::string_view, ProviderValue>> ProviderValue::members() const
{
    std::vector<std::pair<std::string_view, ProviderValue>> values;
    if (is_object()) {
        const simdjson::dom::object object = element_->get_object().value_unsafe();
        // Keeps the order of the document, and a repeated key appears as often as it is written,
        // unlike in `operator[]`.
        for (const auto member : object) {
            values.emplace_back(member.key, ProviderValue(member.value));
        }
    }
    return values;
}

std::string ProviderValue::text_form() const
{
    if (!element_) {
        return {};
    }
    switch (element_->type()) {
    case Type::STRING:
        return std::string(element_->get_string().value_unsafe());
    case Type::INT64:
        return std::to_string(element_->get_int64().value_unsafe());
    case Type::DOUBLE:
        return double_text(element_->get_double().value_unsafe());
    case Type::BOOL:
        return vesko::text_form(element_->get_bool().value_unsafe());
    case Type::NULL_VALUE:
        return vesko::text_form(nullptr);
    // Lists and objects become compact JSON. Integers above the signed 64-bit range also land here
    // and come out as their digits.
    default:
        return simdjson::minify(*element_);
    }
}

std::string ProviderValue::text_or(std::string_view fallback) const
{
    // The fallback also replaces 0 and `false`, since `is_empty` counts them as empty.
    return is_empty() ? std::string(fallback) : text_form();
}

std::string ProviderValue::trimmed_or(std::string_view fallback) const
{
    std::string plain = text_or(fallback);
    const std::string_view trimmed = text::trim(plain);
    if (trimmed.size() != plain.size()) {
        // `trimmed` views `plain`, so a separate string is made before `plain` is overwritten.
        // Text with nothing to trim is returned without that copy.
        plain = std::string(trimmed);
    }
    return plain;
}

std::optional<double> ProviderValue::number() const
{
    if (!element_) {
        return std::nullopt;
    }
    if (element_->is_bool()) {
        return element_->get_bool().value_unsafe() ? 1.0 : 0.0;
    }
    if (element_->is_number()) {
        // Integers are converted as well, and beyond 2^53 they may be rounded.
        return element_->get_double().value_unsafe();
    }
    const auto parsed = is_text() ? parse_double(element_->get_string().value_unsafe()) : std::nullopt;
    // Text such as "7.5" counts as a number; an infinity or a NaN that the parser might accept
    // does not.
    return parsed && std::isfinite(*parsed) ? parsed : std::nullopt;
}

std::optional<ProviderDocument> ProviderDocument::parse(std::string bytes)
{
    // Has to come first, because the steps below work on single-byte or UTF-8 text.
    if (const std::string_view encoding = wide_encoding(bytes); !encoding.empty()) {
        bytes = text::decode(std::move(bytes), encoding);
    }
    bytes.erase(0, bytes.size() - text::without_bom(bytes).size());

    // Each further try is slower than the one before, and only an odd reply gets that far.
    ProviderDocument document;
    simdjson::error_code error = document.read(bytes);
    // Bytes that are not valid UTF-8 are taken as Latin-1. The `if`s that follow test the newest
    // error, so a reply that is also malformed still goes on to the repair.
    if (error == simdjson::UTF8_ERROR) {
        bytes = text::from_latin1(bytes);
        error = document.read(bytes);
    }
    if (error != simdjson::SUCCESS) {
        bytes = repair_json(bytes);
        error = document.read(bytes);
    }
    if (error == simdjson::NUMBER_ERROR) {
        // An integer beyond 64 bits, which the slow reader turns into a floating-point number.
        const std::optional<Json> value = parse_json(bytes);
        // If the slow reader fails too, the earlier error stands and the result is empty.
        error = value ? document.read(dump_json(*value)) : error;
    }
    return error == simdjson::SUCCESS ? std::optional(std::move(document)) : std::nullopt;
}

simdjson::error_code ProviderDocument::read(const std::string& utf8)
{
    // The parser can go when this returns, because the result is written into `document_`.
    // simdjson copies the strings there as well, so `utf8` may be a temporary, as it is in the
    // last try of `parse`.
    simdjson::dom::parser parser;
    return parser.parse_into_document(*document_, utf8).error();
}

} // namespace vesko
