/*
 * Fetches the release manifest below the configured address, checks its fields and compares its
 * version with the running one. `check` ends in one of three results: no check possible, up to
 * date, or a newer version with its download details. An `HttpError` becomes the first of these
 * and does not reach the caller. The service keeps no state from one check to the next.
 */
#include "vesko_play/services/update/update_service.h"

#include "vesko_play/support/http_client.h"
#include "vesko_play/support/json.h"
#include "vesko_play/support/number.h"
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <array>
#include <optional>

namespace vesko {
namespace {

constexpr std::size_t MAX_MANIFEST_BYTES = 1 << 20;

using VersionParts = std::array<std::int64_t, 4>;

// Fills missing parts with 0, so "v1.4" gives {1, 4, 0, 0} and equals "1.4.0". A suffix after `-`
// or `+` is accepted but not compared. The pattern allows at most four numbers, which keeps
// `index` inside the array.
std::optional<VersionParts> version_parts(std::string_view value)
{
    static const Pattern VERSION_PATTERN(R"(v?(\d+(?:\.\d+){0,3})(?:[-+][A-Za-z0-9.-]+)?)");
    const auto match = VERSION_PATTERN.full_match(text::trim(value));
    if (!match) {
        return std::nullopt;
    }
    VersionParts parts{};
    std::size_t index = 0;
    for (const auto piece : text::split((*match)[1], '.')) {
        const auto number = parse_integer(piece);
        if (!number) {
            return std::nullopt;
        }
        parts[index++] = *number;
    }
    return parts;
}

UpdateCheckResult up_to_date(const std::string& current_version, const std::string& latest_version)
{
    return {.current_version = current_version,
            .latest_version = latest_version,
            .message = "Seu Vesko Play está atualizado."};
}

} // namespace

UpdateCheckResult UpdateCheckResult::cannot_check(std::string current_version)
{
    return {.current_version = std::move(current_version),
            .message = "Não foi possível verificar atualizações agora."};
}

// The trailing slash goes because `check` appends a path that starts with one. The client is held
// by reference and must outlive the service.
UpdateService::UpdateService(const HttpClient& http, std::string_view api_url,
                             std::chrono::milliseconds timeout)
    : http_(http), api_url_(text::trim_right(api_url, "/")), timeout_(timeout)
{}

UpdateCheckResult UpdateService::check(const std::string& current_version) const
{
    static const Pattern CHECKSUM_PATTERN("[a-f0-9]{64}");

    const auto current_parts = version_parts(current_version);
    if (api_url_.empty() || !current_parts) {
        return UpdateCheckResult::cannot_check(current_version);
    }

    HttpResponse response;
    try {
        response = http_.send({.url = api_url_ + "/update/latest",
                               .connect_timeout = timeout_,
                               .idle_timeout = timeout_,
                               .follow_redirects = false,
                               .max_body_bytes = MAX_MANIFEST_BYTES});
    } catch (const HttpError&) {
        return UpdateCheckResult::cannot_check(current_version);
    }
    // Here 404 means that no release is offered. It must be handled before the test for 400 and
    // above, which would report a failed check.
    if (response.status == 404) {
        return up_to_date(current_version, "");
    }

    const Json manifest = parse_json(response.body).value_or(Json());
    const std::string latest = text_or(field(manifest, "version"));
    // Lowered first, since the pattern accepts only lower-case digits; the result carries the
    // lowered form too.
    const std::string sha256 = text::ascii_lower(text_or(field(manifest, "sha256")));
    const std::string download_url = text_or(field(manifest, "downloadUrl"));
    const Json& size = field(manifest, "sizeBytes");
    // A size written as a string or a fraction becomes 0 and is turned down below.
    const std::int64_t size_bytes = size.is_number_integer() ? to_integer(size).value_or(0) : 0;

    const auto latest_parts = version_parts(latest);
    // All fields are checked before the versions are compared, so an incomplete manifest gives
    // "cannot check" even when its version is not newer.
    if (response.status >= 400 || !latest_parts || !CHECKSUM_PATTERN.full_match(sha256)
        || !trusted_download_url(download_url) || size_bytes < 1) {
        return UpdateCheckResult::cannot_check(current_version);
    }
    // Arrays compare part by part as numbers: 1.10.0 is newer than 1.9.3, which a comparison of
    // texts would get wrong.
    if (*latest_parts <= *current_parts) {
        return up_to_date(current_version, latest);
    }
    return {.available = true,
            .current_version = current_version,
            .latest_version = latest,
            .download_url = download_url,
            .sha256 = sha256,
            .size_bytes = size_bytes,
            .message = "A versão " + latest + " está disponível."};
}

// The download must share the scheme and authority of the configured address, and that address
// must itself use https. Its own path plays no part: the download path is fixed.
bool UpdateService::trusted_download_url(std::string_view candidate) const
{
    const url::Parts base = url::split(api_url_);
    const url::Parts download = url::split(candidate);
    return base.has_scheme("https") && download.has_scheme("https") && download.authority == base.authority
           && download.path == "/api/download/latest" && download.query.empty() && download.fragment.empty();
}

} // namespace vesko
