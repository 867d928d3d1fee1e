/*
 * Splits addresses into parts, answers questions about those parts, and encodes and decodes
 * percent escapes and query strings. Splitting only cuts the text: it decodes nothing and refuses
 * nothing. Host and port are read from the authority afresh at each call, and wrong brackets there
 * give an empty host and no port. Blanks become plus signs in query strings alone; encode writes
 * them as "%20", and decode leaves a plus as it is.
 */
#include "vesko_play/support/url.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace vesko::url {
namespace {

constexpr auto NOT_FOUND = std::string_view::npos;

constexpr auto STREAM_SCHEMES = std::to_array<std::string_view>(
    {"http", "https", "rtmp", "rtmps", "rtmpe", "rtmpt", "rtmpte", "rtmpts", "rtsp", "rtsps", "rtp", "srtp",
     "udp", "mms", "mmsh", "mmst", "srt", "rist", "ftp"});

bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_letter_or_digit(char c)
{
    return is_letter(c) || (c >= '0' && c <= '9');
}

bool is_scheme_character(char c)
{
    return is_letter_or_digit(c) || c == '+' || c == '-' || c == '.';
}

bool is_unreserved(char c)
{
    return is_letter_or_digit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

char to_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Removes from `text` its first `delimiter` and all that follows, and returns what followed.
std::string_view cut_tail(std::string_view& text, char delimiter)
{
    const auto at = text.find(delimiter);
    if (at == NOT_FOUND) {
        return {};
    }
    const auto tail = text.substr(at + 1);
    text = text.substr(0, at);
    return tail;
}

struct Endpoint {
    std::string_view host;
    std::string_view port;
};

/// Absent when the square brackets are not those of one IPv6 literal.
std::optional<Endpoint> endpoint_of(std::string_view authority)
{
    // The last `@` ends the user info, so "a@b@host:80" leaves "host:80".
    if (const auto at = authority.rfind('@'); at != NOT_FOUND) {
        authority.remove_prefix(at + 1);
    }
    if (!authority.starts_with('[')) {
        if (authority.find('[') != NOT_FOUND || authority.find(']') != NOT_FOUND) {
            return std::nullopt;
        }
        const auto port = cut_tail(authority, ':');
        return Endpoint{authority, port};
    }
    const auto close = authority.find(']');
    if (close == NOT_FOUND) {
        return std::nullopt;
    }
    const auto literal = authority.substr(1, close - 1);
    auto rest = authority.substr(close + 1);
    // The port is cut first, so that `rest` keeps only what stood between the bracket and the
    // colon: nothing for "[::1]:80", but "x" for "[::1]x:80", which is refused.
    const auto port = cut_tail(rest, ':');
    if (!rest.empty() || literal.find(':') == NOT_FOUND) {
        return std::nullopt;
    }
    return Endpoint{literal, port};
}

template <typename Keep>
std::string encode_unless(std::string_view value, Keep keep)
{
    constexpr std::string_view DIGITS = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (const char c : value) {
        if (keep(c)) {
            encoded += c;
        } else {
            // Unsigned, so that bytes from 80 up give valid indexes: "é" becomes "%C3%A9".
            const auto byte = static_cast<unsigned char>(c);
            encoded += {'%', DIGITS[byte / 16], DIGITS[byte % 16]};
        }
    }
    return encoded;
}

std::string form_encode(std::string_view value)
{
    // When blanks become plus signs, a real plus is already "%2B": "a+b c" gives "a%2Bb+c".
    auto encoded = encode_unless(value, [](char c) { return c == ' ' || is_unreserved(c); });
    std::ranges::replace(encoded, ' ', '+');
    return encoded;
}

std::string form_decode(std::string_view value)
{
    std::string spaced(value);
    // Done before decoding, or a plus written as "%2B" would turn into a blank.
    std::ranges::replace(spaced, '+', ' ');
    return decode(spaced);
}

template <typename Number>
std::optional<Number> parse_whole(std::string_view digits, int base)
{
    Number number{};
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number, base);
    // Empty text, trailing characters and a value too large for `Number` all give nothing.
    return error == std::errc{} && stop == end ? std::optional(number) : std::nullopt;
}

} // namespace

bool Parts::has_scheme(std::string_view name) const
{
    // Only the scheme is lowered, so `name` must be in lower case.
    return std::ranges::equal(scheme, name, {}, to_lower);
}

bool Parts::is_http() const
{
    return (has_scheme("http") || has_scheme("https")) && !authority.empty() && endpoint_of(authority);
}

bool Parts::is_network_stream() const
{
    return !authority.empty()
           && std::ranges::any_of(STREAM_SCHEMES, [this](auto name) { return has_scheme(name); });
}

std::string_view Parts::user_info() const
{
    const auto at = authority.rfind('@');
    return at == NOT_FOUND ? std::string_view{} : authority.substr(0, at);
}

std::string Parts::host() const
{
    std::string name(endpoint_of(authority).value_or(Endpoint{}).host);
    std::ranges::transform(name, name.begin(), to_lower);
    return name;
}

std::string_view Parts::port_text() const
{
    return endpoint_of(authority).value_or(Endpoint{}).port;
}

std::optional<int> Parts::port() const
{
    // The 16-bit type sets the limit: "65535" passes, "65536" gives nothing.
    return parse_whole<std::uint16_t>(port_text(), 10);
}

bool Parts::is_loopback() const
{
    // The host comes in lower case and without brackets, so plain comparison is enough.
    const auto name = host();
    return name == "localhost" || name == "127.0.0.1" || name == "::1";
}

Parts split(std::string_view address)
{
    Parts parts;
    const auto colon = address.find(':');
    // A colon alone makes no scheme: "/a:b" does not start with a letter and stays a path.
    if (colon != NOT_FOUND && is_letter(address.front())
        && std::ranges::all_of(address.substr(0, colon), is_scheme_character)) {
        parts.scheme = address.substr(0, colon);
        address.remove_prefix(colon + 1);
    }
    parts.fragment = cut_tail(address, '#');
    parts.query = cut_tail(address, '?');
    if (address.starts_with("//")) {
        // NOT_FOUND is the largest value, so without a slash the authority runs to the end.
        const auto end = std::min(address.find('/', 2), address.size());
        parts.authority = address.substr(2, end - 2);
        address.remove_prefix(end);
    }
    parts.path = address;
    return parts;
}

std::string encode(std::string_view value)
{
    return encode_unless(value, is_unreserved);
}

std::string decode(std::string_view value)
{
    std::string decoded;
    decoded.reserve(value.size());
    for (std::size_t at = 0; at < value.size(); ++at) {
        const bool may_be_escape = value[at] == '%' && at + 2 < value.size();
        // What is no escape stays: "100%" and "%zz" come out unchanged. Decoded bytes are not read
        // again, so "%2541" gives "%41".
        if (const auto byte =
                may_be_escape ? parse_whole<std::uint8_t>(value.substr(at + 1, 2), 16) : std::nullopt) {
            decoded += static_cast<char>(*byte);
            at += 2;
        } else {
            decoded += value[at];
        }
    }
    return decoded;
}

std::string encode_forbidden(std::string_view address)
{
    // The percent sign is kept, so escapes already there are not encoded twice: "a b%20" gives
    // "a%20b%20".
    return encode_unless(address, [](char c) { return c > ' ' && c <= '~'; });
}

std::string encode_query(const Query& query)
{
    std::string encoded;
    for (const auto& [name, value] : query) {
        // After the first pair there is at least a `=`, even if the name was empty.
        if (!encoded.empty()) {
            encoded += '&';
        }
        encoded += form_encode(name) + '=' + form_encode(value);
    }
    return encoded;
}

Query decode_query(std::string_view query)
{
    Query parameters;
    while (!query.empty()) {
        auto name = query;
        query = cut_tail(name, '&');
        // Cut before decoding, so an escaped `&` or `=` stays in its text. Only the first `=`
        // counts: "a=b=c" gives "a" and "b=c"; without one the value is empty.
        const auto value = cut_tail(name, '=');
        parameters.emplace_back(form_decode(name), form_decode(value));
    }
    return parameters;
}

std::string with_query(std::string_view address, const Query& query)
{
    std::string complete(address);
    // An empty query adds no lone question mark.
    if (!query.empty()) {
        complete += address.find('?') == NOT_FOUND ? '?' : '&';
        complete += encode_query(query);
    }
    return complete;
}

} // namespace vesko::url
