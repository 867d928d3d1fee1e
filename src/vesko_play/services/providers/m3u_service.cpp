/*
 * Fetches a playlist from disk or over HTTP, decodes it and has the catalogue built from the text.
 * `load` asks `local_path` which way to go; `read_file` and `download` then apply the same size
 * limit and differ in how they find the charset and the name of the list. File and HTTP errors are
 * translated into the service's own exceptions with messages for the user. `parse` stands apart:
 * it returns the bare entries of a text already in memory.
 */
#include "vesko_play/services/providers/m3u_service.h"

#include "vesko_play/services/errors.h"
#include "vesko_play/services/providers/m3u_catalog.h"
#include "vesko_play/services/providers/provider_settings.h"
#include "vesko_play/support/charset.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/http_client.h"
#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <fmt/format.h>

#include <system_error>
#include <utility>

namespace vesko {
namespace {

namespace fs = std::filesystem;

// States the value of `MAX_PLAYLIST_BYTES`, so the two must change together.
constexpr const char* LIMIT_MESSAGE = "A lista M3U excede o limite de 128 MB.";

std::string label_or_default(std::string_view label)
{
    return std::string(label.empty() ? "Lista M3U" : label);
}

std::string friendly_name(const fs::path& file)
{
    // "minha_lista-tv.m3u" becomes "minha lista tv"; a name made of separators alone is blank
    // after trimming and gets the default label.
    static const Pattern SEPARATORS("[-_]+");
    return label_or_default(text::trim(SEPARATORS.replace(files::path_to_utf8(file.stem()), " ")));
}

fs::path path_of_file_url(const url::Parts& parts)
{
    const std::string path = url::decode(parts.path);
    if (!parts.authority.empty() && parts.host() != "localhost") {
        return files::path_from_utf8(fmt::format("//{}{}", parts.authority, path));
    }
    // Where there are drives, "/C:/lista.m3u" stands for "C:/lista.m3u".
    const fs::path on_drive = files::path_from_utf8(text::trim_left(path, "/"));
    // Where paths have no drives, `has_root_name` is false here, and the path keeps the leading
    // slash that makes it absolute.
    return on_drive.has_root_name() ? on_drive : files::path_from_utf8(path);
}

std::string read_bytes(const fs::path& file)
{
    std::error_code ignored;
    // The form with an error code does not throw, so a missing file, a folder and a failed lookup
    // end in the same message.
    if (!fs::is_regular_file(file, ignored)) {
        throw InvalidPlaylistError("O arquivo M3U selecionado não existe.");
    }
    try {
        // Refuses a large file before reading it. The read gets the limit too, because the file
        // may grow in between.
        if (fs::file_size(file) > MAX_PLAYLIST_BYTES) {
            throw InvalidPlaylistError(LIMIT_MESSAGE);
        }
        return files::read(file, MAX_PLAYLIST_BYTES);
    } catch (const std::system_error& error) {
        throw InvalidPlaylistError("Não foi possível ler o arquivo M3U.", error.code().message());
    }
}

CatalogBundle read_file(const fs::path& file)
{
    const std::string content = text::decode(read_bytes(file));
    return m3u::build_catalog(content, friendly_name(file), m3u::Origin::LocalFile);
}

} // namespace

CatalogBundle M3UService::load(std::string_view origin) const
{
    const std::string_view clean_origin = text::trim(origin);
    const std::optional<fs::path> file = local_path(clean_origin);
    return file ? read_file(*file) : download(clean_origin);
}

std::vector<m3u::M3UEntry> M3UService::parse(std::string_view content)
{
    std::vector<m3u::M3UEntry> entries;
    m3u::Scanner scanner(content);
    while (std::optional<m3u::M3UEntry> entry = scanner.next()) {
        // The entries view `content`, not the scanner, so they outlast this function but not the
        // caller's text.
        entries.push_back(std::move(*entry));
    }
    if (entries.empty()) {
        throw InvalidPlaylistError(m3u::NO_ENTRY_MESSAGE);
    }
    return entries;
}

std::optional<fs::path> M3UService::local_path(std::string_view origin)
{
    const url::Parts parts = url::split(origin);
    if (parts.has_scheme("file")) {
        return path_of_file_url(parts);
    }
    if (parts.has_scheme("http") || parts.has_scheme("https")) {
        return std::nullopt;
    }
    const fs::path file = files::path_from_utf8(origin);
    const std::string extension = text::ascii_lower(files::path_to_utf8(file.extension()));
    std::error_code ignored;
    // A playlist extension is enough even if the file does not exist: `read_bytes` then reports it
    // missing, which tells more than a complaint about the URL. Other names have to exist.
    const bool is_local = extension == ".m3u" || extension == ".m3u8" || fs::exists(file, ignored);
    return is_local ? std::optional(file) : std::nullopt;
}

CatalogBundle M3UService::download(std::string_view address) const
{
    const url::Parts parts = url::split(address);
    // Whatever `local_path` does not recognise ends up here, a mistyped path without a playlist
    // extension included, so the message mentions both choices.
    if (!parts.is_http()) {
        throw InvalidPlaylistError("Informe uma URL HTTP/HTTPS ou selecione um arquivo M3U.");
    }
    HttpResponse response;
    try {
        response = http_.send({.url = std::string(address),
                               .headers = {{"User-Agent", XTREAM_COMPATIBLE_USER_AGENT}},
                               .connect_timeout = timeout_,
                               .idle_timeout = timeout_,
                               .max_body_bytes = MAX_PLAYLIST_BYTES});
        // Stays inside the `try` so that an `HttpError` raised for the status is translated like
        // one from the transfer.
        response.require_success();
    } catch (const HttpError& error) {
        // An oversized list is a problem of the playlist, not of the connection, and gives the
        // same error as an oversized file.
        if (error.kind() == HttpFailure::TooLarge) {
            throw InvalidPlaylistError(LIMIT_MESSAGE);
        }
        throw CatalogConnectionError(error.kind() == HttpFailure::Timeout
                                         ? "A lista M3U demorou demais para responder."
                                         : "Não foi possível baixar a lista M3U.",
                                     error.what());
    }
    // The charset stated by the server goes along with the bytes; a local file has none to offer.
    const std::string content = text::decode(std::move(response.body), response.charset());
    return m3u::build_catalog(content, label_or_default(parts.host()), m3u::Origin::Download);
}

} // namespace vesko
