#include "vesko_play/support/redaction.h"

#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

namespace vesko {

std::string redact_sensitive_text(std::string_view message)
{
    constexpr auto IGNORE = Pattern::Case::Ignore;
    static const Pattern URL_CREDENTIALS(R"((?<=[a-z0-9]://)[^\s/]+@)", IGNORE);
    // The user name and the password that an Xtream server takes in the path: after a kind of stream, or
    // right after the host when the last segment is the number of a channel.
    static const Pattern STREAM_CREDENTIALS(R"((/(?:live|movie|series|timeshift)/)[^\s/]+/[^\s/]+/)", IGNORE);
    static const Pattern SHORT_STREAM_CREDENTIALS(
        R"(((?<=[a-z0-9]://)[^\s/]++/)[^\s/]++/[^\s/]++/(?=\d++(?:\.\w++)?(?![\w/])))", IGNORE);
    static const Pattern AUTHORIZATION_SCHEME(R"(\b(bearer|basic)\s+[^\s,;&"']+)", IGNORE);
    // The key may be quoted, and may end a longer name: "access_token", "sessionToken". A bare value ends at
    // a blank, but that of a password, which may hold blanks, only at the end of the line.
    static const Pattern SENSITIVE_ASSIGNMENT(
        R"(((?:(password|passwd)|token|secret|(?<![\p{L}\p{N}])(?:authorization|username|user|pin))["']?))"
        R"(\s*([=:])\s*(?:(?:"(?:[^"\\\n]|\\.)*+"|'[^'\n]*+')[^\s,;&]*|(?(2)[^\s,;&][^\r\n,;&]*+|[^\s,;&]+)))",
        IGNORE);

    const auto mask_path = [](const Match& m) { return fmt::format("{}***/***/", m[1]); };
    std::string masked = URL_CREDENTIALS.replace(text::mend_utf8(message), "***@");
    masked = STREAM_CREDENTIALS.replace(masked, mask_path);
    masked = SHORT_STREAM_CREDENTIALS.replace(masked, mask_path);
    masked = AUTHORIZATION_SCHEME.replace(masked, [](const Match& m) { return fmt::format("{} ***", m[1]); });
    return SENSITIVE_ASSIGNMENT.replace(masked,
                                        [](const Match& m) { return fmt::format("{}{} ***", m[1], m[3]); });
}

} // namespace vesko
