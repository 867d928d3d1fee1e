#pragma once

/// An access to an Xtream server. It lives in memory only.

#include <string>
#include <string_view>

namespace vesko {

struct XtreamSession {
    /// As `normalize_server` gives it.
    std::string base_url;
    std::string username;
    std::string password;

    /// The playable address of a "movie", a "series" episode or a "live" channel. It holds the credentials.
    std::string stream_url(std::string_view kind, std::string_view stream_id,
                           std::string_view extension) const;

    friend bool operator==(const XtreamSession&, const XtreamSession&) = default;
};

/// The base address in what the user typed or pasted: no endpoint, query or trailing slash. Throws
/// `CatalogConnectionError` unless it is an HTTP(S) address.
std::string normalize_server(std::string_view server);

} // namespace vesko
