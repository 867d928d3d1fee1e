/*
 * Decodes, checks, repairs and cuts up UTF-8 held in plain strings. Whatever walks code points
 * goes through decode: the checks test its negative result for a malformed sequence, while
 * next_code_point turns that into U+FFFD. Trimming rests on two walkers, one from each end, that
 * take a predicate, and word splitting builds on the same. Results given as std::string_view point
 * into the caller's text, which must outlive them.
 */
#include "vesko_play/support/text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vesko::text {
namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

bool is_continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

/// Negative for a malformed sequence.
inline UChar32 decode(std::string_view text, std::size_t& offset)
{
    UChar32 code_point = 0;
    // A sequence cut short by the end of the text is malformed too. The offset moves by at least
    // one byte, without which the callers' loops would not end.
    U8_NEXT(text.data(), offset, text.size(), code_point);
    return code_point;
}

// Tests the top bits of eight bytes at once. `offset` must not exceed the size, or the subtraction
// would wrap.
bool eight_ascii_bytes_at(std::string_view text, std::size_t offset)
{
    std::uint64_t bytes = 0;
    if (text.size() - offset < sizeof(bytes)) {
        return false;
    }
    std::memcpy(&bytes, text.data() + offset, sizeof(bytes));
    return (bytes & 0x8080'8080'8080'8080) == 0;
}

template <typename Predicate>
std::string_view drop_leading(std::string_view text, Predicate dropped)
{
    std::size_t start = 0;
    for (std::size_t next = 0; next < text.size() && dropped(next_code_point(text, next));) {
        start = next;
    }
    return text.substr(start);
}

template <typename Predicate>
std::string_view drop_trailing(std::string_view text, Predicate dropped)
{
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        while (start > 0 && is_continuation(text[start])) {
            --start;
        }
        std::size_t end = start;
        // The second test stops at stray continuation bytes: in a blank followed by byte 80, the
        // blank decodes but ends before the text does, so nothing is dropped.
        if (!dropped(next_code_point(text, end)) || end != text.size()) {
            break;
        }
        text = text.substr(0, start);
    }
    return text;
}

// The predicate holds only a view of `set`, which must outlive it. An empty set matches nothing,
// so trimming by it changes nothing.
auto member_of(std::string_view set)
{
    return [set](char32_t code_point) {
        for (std::size_t offset = 0; offset < set.size();) {
            if (next_code_point(set, offset) == code_point) {
                return true;
            }
        }
        return false;
    };
}

} // namespace

char32_t next_code_point(std::string_view text, std::size_t& offset)
{
    const UChar32 code_point = decode(text, offset);
    return code_point < 0 ? REPLACEMENT_CHARACTER : static_cast<char32_t>(code_point);
}

void append_code_point(std::string& out, char32_t code_point)
{
    // U8_APPEND_UNSAFE checks nothing, so values that UTF-8 cannot hold are replaced first.
    if (code_point > UCHAR_MAX_VALUE || U_IS_SURROGATE(code_point)) {
        code_point = REPLACEMENT_CHARACTER;
    }
    char bytes[U8_MAX_LENGTH];
    std::size_t size = 0;
    U8_APPEND_UNSAFE(bytes, size, code_point);
    out.append(bytes, size);
}

std::u32string code_points(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        out.push_back(next_code_point(text, offset));
    }
    return out;
}

// Counts the bytes that begin a code point, without decoding: "né" has three bytes, one of them a
// continuation, and gives 2. This holds for well-formed text.
std::size_t length(std::string_view text)
{
    return text.size() - static_cast<std::size_t>(std::ranges::count_if(text, is_continuation));
}

std::string_view left(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (; count > 0 && end < text.size(); --count) {
        next_code_point(text, end);
    }
    return text.substr(0, end);
}

bool is_ascii(std::string_view text)
{
    unsigned char bits = 0;
    for (const char byte : text) {
        bits |= static_cast<unsigned char>(byte);
    }
    return bits < 0x80;
}

bool is_valid_utf8(std::string_view bytes)
{
    for (std::size_t offset = 0; offset < bytes.size();) {
        // ASCII bytes are whole code points, so the jump lands where a new sequence starts.
        if (eight_ascii_bytes_at(bytes, offset)) {
            offset += sizeof(std::uint64_t);
        } else if (decode(bytes, offset) < 0) {
            return false;
        }
    }
    return true;
}

// Copies well-formed stretches whole; `copied` marks where the pending one starts. For "a", byte
// FF, "b", it appends "a" and U+FFFD at the bad byte, then "b" after the loop.
std::string mend_utf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t copied = 0;
    for (std::size_t offset = 0; offset < bytes.size();) {
        const std::size_t start = offset;
        if (decode(bytes, offset) < 0) {
            out.append(bytes.substr(copied, start - copied));
            append_code_point(out, REPLACEMENT_CHARACTER);
            copied = offset;
        }
    }
    return out.append(bytes.substr(copied));
}

std::string from_latin1(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        // A Latin-1 byte is its own code point. Without the cast, E9 would be negative where char
        // is signed and end as U+FFFD.
        append_code_point(out, static_cast<unsigned char>(byte));
    }
    return out;
}

std::string_view without_bom(std::string_view bytes)
{
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    return bytes.starts_with(BYTE_ORDER_MARK) ? bytes.substr(BYTE_ORDER_MARK.size()) : bytes;
}

bool is_space(char32_t code_point)
{
    // ASCII is answered here because the Unicode property leaves out U+001C to U+001F.
    if (code_point < 0x80) {
        return (code_point >= '\t' && code_point <= '\r') || (code_point >= 0x1C && code_point <= ' ');
    }
    return u_isUWhiteSpace(static_cast<UChar32>(code_point)) != 0;
}

int digit_value(char32_t code_point)
{
    return u_charDigitValue(static_cast<UChar32>(code_point));
}

std::string_view trim(std::string_view text)
{
    return trim_right(trim_left(text));
}

std::string_view trim_left(std::string_view text)
{
    return drop_leading(text, is_space);
}

std::string_view trim_right(std::string_view text)
{
    return drop_trailing(text, is_space);
}

std::string_view trim(std::string_view text, std::string_view set)
{
    return trim_right(trim_left(text, set), set);
}

std::string_view trim_left(std::string_view text, std::string_view set)
{
    return drop_leading(text, member_of(set));
}

std::string_view trim_right(std::string_view text, std::string_view set)
{
    return drop_trailing(text, member_of(set));
}

std::string collapse_spaces(std::string_view text)
{
    return join(split_words(text), " ");
}

std::vector<std::string_view> split_words(std::string_view text)
{
    std::vector<std::string_view> words;
    // At each turn `text` starts with a word, so no piece is empty.
    for (text = trim_left(text); !text.empty();) {
        const auto rest = drop_leading(text, [](char32_t code_point) { return !is_space(code_point); });
        words.push_back(text.substr(0, text.size() - rest.size()));
        text = trim_left(rest);
    }
    return words;
}

std::vector<std::string_view> letter_runs(std::string_view text)
{
    std::vector<std::string_view> runs;
    std::size_t start = std::string_view::npos;
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t here = offset;
        const auto code_point = static_cast<UChar32>(next_code_point(text, offset));
        // A mark only continues a run, so one with no letter or digit before it is left out.
        const bool inside =
            u_isalnum(code_point) != 0
            || (start != std::string_view::npos && (U_GET_GC_MASK(code_point) & U_GC_M_MASK) != 0);
        if (inside && start == std::string_view::npos) {
            start = here;
        } else if (!inside && start != std::string_view::npos) {
            runs.push_back(text.substr(start, here - start));
            start = std::string_view::npos;
        }
    }
    // A run that reaches the end of the text meets no character to close it.
    if (start != std::string_view::npos) {
        runs.push_back(text.substr(start));
    }
    return runs;
}

// Gives one piece more than there are separators: "a,,b" gives "a", "" and "b", and empty text
// gives one empty piece.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    for (auto end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    pieces.push_back(text);
    return pieces;
}

// What was put in is not searched again: "aa" to "a" turns "aaa" into "aa". An empty `from` would
// match at the start forever, hence the test for it.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    for (auto at = text.find(from); !from.empty() && at != std::string_view::npos; at = text.find(from)) {
        out.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return out.append(text);
}

} // namespace vesko::text
