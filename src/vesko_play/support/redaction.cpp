#include "vesko_play/support/redaction.h"

#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

namespace vesko {

std::string redact_sensitive_text(std::string_view message)
{
    constexpr auto IGNORE = Pattern::Case::Ignore;
    static const Pattern URL_CREDENTIALS(R"((?<=[a-z0-9]://)[^\s/]+@)", IGNORE);
    static const Pattern STREAM_CREDENTIALS(R"((/(?:live|movie|series)/)[^\s/]+/[^\s/]+/)", IGNORE);
    static const Pattern AUTHORIZATION_SCHEME(R"(\b(bearer|basic)\s+[^\s,;&"']+)", IGNORE);
    // The key may be quoted, and may end a longer name: "access_token", "sessionToken".
    static const Pattern SENSITIVE_ASSIGNMENT(
        R"(((?:password|passwd|token|secret|(?<![\p{L}\p{N}])(?:authorization|username|user|pin))["']?))"
        R"(\s*([=:])\s*(?:(?:"(?:[^"\\\n]|\\.)*+"|'[^'\n]*+')[^\s,;&]*|[^\s,;&]+))",
        IGNORE);

    std::string masked = URL_CREDENTIALS.replace(text::mend_utf8(message), "***@");
    masked =
        STREAM_CREDENTIALS.replace(masked, [](const Match& m) { return fmt::format("{}***/***/", m[1]); });
    masked = AUTHORIZATION_SCHEME.replace(masked, [](const Match& m) { return fmt::format("{} ***", m[1]); });
    return SENSITIVE_ASSIGNMENT.replace(masked,
                                        [](const Match& m) { return fmt::format("{}{} ***", m[1], m[2]); });
}

} // namespace vesko
