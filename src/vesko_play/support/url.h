#pragma once

/// Splits and builds addresses on their raw text, which QUrl would rewrite.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesko::url {

/// The five components of RFC 3986 as written, without their delimiters. They view the split text.
struct Parts {
    std::string_view scheme;
    std::string_view authority;
    std::string_view path;
    std::string_view query;
    std::string_view fragment;

    /// Compares the scheme, in any letter case, with a lower-case name.
    bool has_scheme(std::string_view name) const;
    /// True for http and https with an authority that is not empty and whose brackets pair up.
    bool is_http() const;
    /// True for "scheme://host" with a scheme that streams over a network: http, rtmp, rtsp, udp and their
    /// like.
    bool is_network_stream() const;
    /// What precedes the authority's last "@".
    std::string_view user_info() const;
    /// In lower case, without user information, port and IPv6 brackets; empty when missing or malformed.
    std::string host() const;
    /// What follows the host's colon, as written; empty when there is none.
    std::string_view port_text() const;
    /// Absent when none is written, or when it is not a number from 0 to 65535.
    std::optional<int> port() const;
    /// True for "localhost", "127.0.0.1" and "::1".
    bool is_loopback() const;
};

/// Never fails: a text without a scheme or an authority is all path.
Parts split(std::string_view address);

/// Percent-encodes every byte but ASCII letters, digits and "-._~".
std::string encode(std::string_view value);
/// Undoes percent-encoding once. A broken escape and "+" stay as they are.
std::string decode(std::string_view value);
/// Percent-encodes only what no address may hold: blanks, control characters and bytes beyond ASCII.
std::string encode_forbidden(std::string_view address);

/// Query parameters, in the order in which they are sent.
using Query = std::vector<std::pair<std::string, std::string>>;

/// Form-encodes the parameters: "a=1&b=x+y".
std::string encode_query(const Query& query);
Query decode_query(std::string_view query);
/// Adds parameters to an address that has no fragment, after those that it already holds.
std::string with_query(std::string_view address, const Query& query);

} // namespace vesko::url
