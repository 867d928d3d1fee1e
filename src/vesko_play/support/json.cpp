#include "vesko_play/support/json.h"

#include "vesko_play/support/number.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <vector>

namespace vesko {
namespace {

/// Copying and writing a value recurse, so a hostile document must not choose the depth.
constexpr int MAX_DEPTH = 200;
constexpr std::size_t UNICODE_ESCAPE_SIZE = 6;

bool is_too_deep(std::string_view text)
{
    int depth = 0;
    bool in_string = false;
    for (std::size_t at = 0; at < text.size() && depth <= MAX_DEPTH; ++at) {
        const char byte = text[at];
        if (byte == '"') {
            in_string = !in_string;
        } else if (in_string) {
            at += byte == '\\' ? 1 : 0;
        } else if (byte == '[' || byte == '{') {
            ++depth;
        } else if (byte == ']' || byte == '}') {
            --depth;
        }
    }
    return depth > MAX_DEPTH;
}

enum class Surrogate { None, High, Low };

Surrogate surrogate_escape(std::string_view text)
{
    unsigned unit = 0;
    if (text.size() >= UNICODE_ESCAPE_SIZE && text.starts_with("\\u")) {
        std::from_chars(text.data() + 2, text.data() + UNICODE_ESCAPE_SIZE, unit, 16);
    }
    if (unit < 0xD800 || unit > 0xDFFF) {
        return Surrogate::None;
    }
    return unit < 0xDC00 ? Surrogate::High : Surrogate::Low;
}

/// Copies the escape that `text` starts with, mended, and returns how much of `text` it took.
std::size_t copy_escape(std::string& out, std::string_view text)
{
    const Surrogate kind = surrogate_escape(text);
    std::size_t size = std::min<std::size_t>(2, text.size());
    if (kind == Surrogate::High && surrogate_escape(text.substr(UNICODE_ESCAPE_SIZE)) == Surrogate::Low) {
        size = 2 * UNICODE_ESCAPE_SIZE;
    } else if (kind != Surrogate::None) {
        out += "\\ufffd";
        return UNICODE_ESCAPE_SIZE;
    }
    out.append(text.substr(0, size));
    return size;
}

std::size_t non_finite_word_size(std::string_view text)
{
    for (const std::string_view word : {"NaN", "Infinity", "-Infinity"}) {
        if (text.starts_with(word)) {
            return word.size();
        }
    }
    return 0;
}

void append_escape(std::string& out, char32_t code_point)
{
    constexpr std::u32string_view NAMED = U"\"\\\b\f\n\r\t";
    constexpr std::string_view NAMES = "\"\\bfnrt";
    if (const auto index = NAMED.find(code_point); index != std::u32string_view::npos) {
        out += '\\';
        out += NAMES[index];
    } else if (code_point > 0xFFFF) {
        append_escape(out, 0xD800 + ((code_point - 0x10000) >> 10));
        append_escape(out, 0xDC00 + (code_point & 0x3FF));
    } else {
        fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(code_point));
    }
}

class Writer {
public:
    Writer(std::string& out, JsonStyle style) : out_(out), style_(style) {}

    void write(const Json& value)
    {
        if (value.is_object()) {
            write_object(value.get_ref<const Json::object_t&>());
        } else if (value.is_array()) {
            write_members('[', ']', value, [this](const Json& element) { write(element); });
        } else if (value.is_string()) {
            append_json_string(out_, value.get_ref<const std::string&>(), style_.ascii_only);
        } else if (value.is_number_float()) {
            out_ += std::isfinite(value.get<double>()) ? double_text(value.get<double>()) : "null";
        } else {
            out_ += value.dump();
        }
    }

private:
    void write_object(const Json::object_t& object)
    {
        std::vector<const Json::object_t::value_type*> entries;
        entries.reserve(object.size());
        for (const auto& entry : object) {
            entries.push_back(&entry);
        }
        if (style_.sorted_keys) {
            std::ranges::sort(entries, [](const auto* a, const auto* b) { return a->first < b->first; });
        }
        write_members('{', '}', entries, [this](const auto* entry) {
            append_json_string(out_, entry->first, style_.ascii_only);
            out_ += style_.spaced || style_.indent > 0 ? ": " : ":";
            write(entry->second);
        });
    }

    template <typename Members, typename WriteMember>
    void write_members(char open, char close, const Members& members, WriteMember write_member)
    {
        out_ += open;
        ++depth_;
        bool first = true;
        for (const auto& member : members) {
            if (!first) {
                out_ += style_.spaced && style_.indent == 0 ? ", " : ",";
            }
            first = false;
            break_line();
            write_member(member);
        }
        --depth_;
        if (!first) {
            break_line();
        }
        out_ += close;
    }

    void break_line()
    {
        if (style_.indent > 0) {
            out_.append(1, '\n').append(depth_ * static_cast<std::size_t>(style_.indent), ' ');
        }
    }

    std::string& out_;
    JsonStyle style_;
    std::size_t depth_ = 0;
};

} // namespace

std::optional<Json> parse_json(std::string_view text)
{
    if (is_too_deep(text)) {
        return std::nullopt;
    }
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        value = Json::parse(repair_json(text), nullptr, false);
    }
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return std::optional<Json>(std::in_place, std::move(value));
}

std::string repair_json(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool in_string = false;
    while (!text.empty()) {
        std::size_t taken = 1;
        if (in_string && text.front() == '\\') {
            taken = copy_escape(out, text);
        } else if (const std::size_t word = in_string ? 0 : non_finite_word_size(text); word > 0) {
            out += "null";
            taken = word;
        } else {
            in_string = in_string != (text.front() == '"');
            out += text.front();
        }
        text.remove_prefix(taken);
    }
    return out;
}

std::string dump_json(const Json& value, JsonStyle style)
{
    std::string out;
    append_json(out, value, style);
    return out;
}

void append_json(std::string& out, const Json& value, JsonStyle style)
{
    Writer(out, style).write(value);
}

void append_json_string(std::string& out, std::string_view text, bool ascii_only)
{
    out += '"';
    std::size_t copied = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const auto byte = static_cast<unsigned char>(text[offset]);
        if (byte >= ' ' && byte < 0x7F && byte != '"' && byte != '\\') {
            ++offset;
            continue;
        }
        out.append(text.substr(copied, offset - copied));
        const char32_t code_point = text::next_code_point(text, offset);
        if (code_point < 0x7F || ascii_only) {
            append_escape(out, code_point);
        } else {
            text::append_code_point(out, code_point);
        }
        copied = offset;
    }
    out.append(text.substr(copied)) += '"';
}

} // namespace vesko
