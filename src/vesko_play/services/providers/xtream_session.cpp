/*
 * Reduces a typed server address to its base and builds stream addresses on it. `stream_url` adds
 * its own slash after `base_url`, so the base must come from `normalize_server`, which leaves none
 * at the end.
 */
#include "vesko_play/services/providers/xtream_session.h"

#include "vesko_play/services/errors.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <fmt/format.h>

namespace vesko {

std::string XtreamSession::stream_url(std::string_view kind, std::string_view stream_id,
                                      std::string_view extension) const
{
    return fmt::format("{}/{}/{}/{}/{}.{}", base_url, kind, url::encode(username), url::encode(password),
                       url::encode(stream_id), text::trim_left(extension, "."));
}

std::string normalize_server(std::string_view server)
{
    constexpr std::string_view ENDPOINT = "/player_api.php";
    const url::Parts parts = url::split(text::trim(server));
    if (!parts.is_http()) {
        throw CatalogConnectionError("O endereço do servidor Xtream é inválido.");
    }
    // Parameters are looked for in the last segment only: "/a;b/player_api.php;x=1" loses ";x=1"
    // and keeps "/a;b".
    const std::size_t parameters = parts.path.find(';', parts.path.rfind('/'));
    std::string_view path = text::trim_right(parts.path.substr(0, parameters), "/");
    if (text::ascii_lower(path).ends_with(ENDPOINT)) {
        path.remove_suffix(ENDPOINT.size());
    }
    // Trimmed again, because removing the endpoint from "/iptv//player_api.php" leaves "/iptv/".
    return fmt::format("{}://{}{}", text::ascii_lower(parts.scheme), parts.authority,
                       text::trim_right(path, "/"));
}

} // namespace vesko
