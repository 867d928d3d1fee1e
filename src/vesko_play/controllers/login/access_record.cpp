/*
 * Derives from an access the key that its snapshot and library are stored under, and the address
 * that may be displayed. The key is built up from the source, the account, the slot and the
 * library part, and the password never enters it.
 */
#include "vesko_play/controllers/login/access_record.h"

#include "vesko_play/services/catalog/item_helpers.h"
#include "vesko_play/services/profiles/profile_ids.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <fmt/format.h>

namespace vesko {
namespace {

std::string source_identity(const AccessRecord& access)
{
    const ProviderAccess& provider = access.provider;
    std::string identity = provider.is_xtream() ? provider.server + "|" + provider.username : provider.origin;
    if (!access.account) {
        return identity;
    }
    return fmt::format("account:{}:{}|{}", access.account->id, access.account->playlist_version, identity);
}

/// A profile made in the slot of a removed one gets a library of its own. One made by earlier versions keeps
/// the key that its library was stored under.
std::string library_part(const AccessRecord& access)
{
    return access.account && !access.library_id.empty() ? "|library:" + access.library_id : "";
}

} // namespace

void AccessRecord::set_account_list(const LoginResponse& session)
{
    const AccountPlaylist& list = session.playlist;
    provider = list.type == XTREAM_ACCESS ? ProviderAccess::xtream(list.server, list.username, list.password)
                                          : ProviderAccess::m3u(list.origin);
    account = session.account;
}

std::string profile_fingerprint(const AccessRecord& access)
{
    // An id that is_profile_id refuses adds nothing to the key.
    const std::string slot = is_profile_id(access.profile_id) ? "|profile:" + access.profile_id : "";
    return source_fingerprint(access.provider.type, source_identity(access) + slot + library_part(access));
}

std::string safe_server(const ProviderAccess& provider)
{
    const url::Parts address = url::split(provider.server.empty() ? provider.origin : provider.server);
    std::string host = address.host();
    // A port that is written but cannot be read makes the whole address malformed.
    if (!address.is_http() || host.empty() || (!address.port_text().empty() && !address.port())) {
        return {};
    }
    // A colon inside the host means an IPv6 address, which needs brackets to stay apart from the
    // port: "::1" with 8080 gives "[::1]:8080".
    if (text::contains(host, ":")) {
        host = fmt::format("[{}]", host);
    }
    const int port = address.port().value_or(0);
    return port == 0 ? host : fmt::format("{}:{}", host, port);
}

} // namespace vesko
