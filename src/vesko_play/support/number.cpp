/*
 * Converts numbers with std::from_chars and fmt, neither of which consults the global locale here.
 * Parsing first tries the text as it stands and rewrites it to a plain ASCII literal only if that
 * fails, so common input needs no extra string. Both attempts must consume the whole text.
 */
#include "vesko_play/support/number.h"

#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace vesko {
namespace {

bool is_digit(char byte)
{
    return byte >= '0' && byte <= '9';
}

/// Rewrites a literal as std::from_chars wants it: ASCII digits, no underscores, no plus sign.
std::optional<std::string> plain_literal(std::string_view literal)
{
    literal = text::trim(literal);
    // "+-5" keeps its plus, which std::from_chars then refuses; stripping it would let the text
    // pass as -5.
    if (literal.starts_with('+') && !literal.starts_with("+-")) {
        literal.remove_prefix(1);
    }
    std::string plain;
    bool needs_digit = false;
    for (std::size_t offset = 0; offset < literal.size();) {
        const char32_t code_point = text::next_code_point(literal, offset);
        if (const int digit = text::digit_value(code_point); digit >= 0) {
            plain.push_back(static_cast<char>('0' + digit));
            // A digit settles a pending underscore: "1_000" becomes "1000", while "1__0" and "1_"
            // are refused.
            needs_digit = false;
        } else if (needs_digit || code_point >= 0x80 || code_point == '(') {
            // Other non-ASCII characters would be mangled by the cast to char below. The
            // parenthesis is barred because std::from_chars accepts "nan(...)" for a double.
            return std::nullopt;
        } else if (code_point == '_' && !plain.empty() && is_digit(plain.back())) {
            needs_digit = true;
        } else {
            plain.push_back(static_cast<char>(code_point));
        }
    }
    return needs_digit ? std::nullopt : std::optional(std::move(plain));
}

template <typename Number>
std::optional<Number> read_whole(std::string_view literal)
{
    Number value{};
    const char* const end = literal.data() + literal.size();
    const auto result = std::from_chars(literal.data(), end, value);
    // Without the end test, "7.0" would read as the integer 7. A value out of range sets `ec` and
    // gives nothing.
    return result.ec == std::errc() && result.ptr == end ? std::optional(value) : std::nullopt;
}

template <typename Number>
std::optional<Number> parse(std::string_view literal)
{
    if (literal.empty()) {
        return std::nullopt;
    }
    // Text that ends in a digit cannot be the "nan(...)" form, so it may skip the rewriting.
    // "1_000" fails here at the underscore and goes on to the slower way.
    if (is_digit(literal.back())) {
        if (const auto value = read_whole<Number>(literal)) {
            return value;
        }
    }
    const auto plain = plain_literal(literal);
    return plain ? read_whole<Number>(*plain) : std::nullopt;
}

} // namespace

std::optional<std::int64_t> parse_integer(std::string_view text)
{
    return parse<std::int64_t>(text);
}

std::optional<double> parse_double(std::string_view text)
{
    return parse<double>(text);
}

std::string double_text(double value)
{
    // A NaN with its sign bit set would otherwise come out as "-nan".
    if (std::isnan(value)) {
        return "nan";
    }
    std::string out = fmt::format("{}", value);
    // A point, an exponent or the "n" of "inf" already marks the text as a double; "12" has none
    // of them and becomes "12.0".
    if (out.find_first_of(".en") == std::string::npos) {
        out += ".0";
    }
    return out;
}

std::optional<std::int64_t> truncate_to_integer(double value)
{
    constexpr double LIMIT = 0x1p63;
    // -2^63 fits in 64 bits but 2^63 does not, hence the uneven bounds. NaN fails both
    // comparisons, so the cast, undefined outside the range, is never reached with it.
    return value >= -LIMIT && value < LIMIT ? std::optional(static_cast<std::int64_t>(value)) : std::nullopt;
}

// 2.5 gives 2 with no decimals, under the default rounding mode. 2.675 with two gives 2.67,
// because the double nearest to it lies slightly below the half.
double round_to(double value, int decimals)
{
    if (decimals == 0) {
        return std::nearbyint(value);
    }
    // Scaling by a power of ten would round twice; the decimal text is rounded once, exactly.
    return read_whole<double>(fmt::format("{:.{}f}", value, decimals)).value_or(value);
}

} // namespace vesko
