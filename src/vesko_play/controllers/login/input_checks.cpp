#include "vesko_play/controllers/login/input_checks.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/services/profiles/profile_ids.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <QUrl>

#include <filesystem>
#include <system_error>

namespace vesko {
namespace {

void require(bool condition, const char* message)
{
    if (!condition) {
        throw Refusal(message);
    }
}

bool url_http_valida(std::string_view address)
{
    return url::split(address).is_http();
}

bool arquivo_m3u_valido(std::string_view origin)
{
    const QString name = to_qstring(origin);
    const std::filesystem::path file = to_path(origin.starts_with("file:") ? QUrl(name).toLocalFile() : name);
    const std::string extension = text::ascii_lower(files::path_to_utf8(file.extension()));
    std::error_code ignored;
    return (extension == ".m3u" || extension == ".m3u8") && std::filesystem::is_regular_file(file, ignored);
}

bool is_playlist(std::string_view origin)
{
    return url_http_valida(origin) || arquivo_m3u_valido(origin);
}

/// A password is used exactly as typed.
ProviderAccess trimmed_xtream(std::string_view server, std::string_view username, std::string_view password)
{
    return ProviderAccess::xtream(std::string(text::trim(server)), std::string(text::trim(username)),
                                  std::string(password));
}

ProviderAccess trimmed_m3u(std::string_view origin)
{
    return ProviderAccess::m3u(std::string(text::trim(origin)));
}

} // namespace

void validate_profile_id(std::string_view profile_id)
{
    require(is_profile_id(profile_id), "Selecione um dos seis perfis disponíveis.");
}

std::string validate_profile_name(std::string_view profile_name)
{
    std::string name = tidy_profile_name(profile_name);
    require(!name.empty(), "Dê um nome para este perfil.");
    return name;
}

ProviderAccess validate_xtream_access(std::string_view server, std::string_view username,
                                      std::string_view password)
{
    ProviderAccess access = trimmed_xtream(server, username, password);
    require(!access.server.empty(), "Informe o endereço do servidor.");
    require(url_http_valida(access.server), "Use um endereço completo, começando com http:// ou https://.");
    require(!access.username.empty(), "Informe o nome de usuário.");
    require(!access.password.empty(), "Informe a senha.");
    return access;
}

ProviderAccess validate_m3u_access(std::string_view origin)
{
    ProviderAccess access = trimmed_m3u(origin);
    require(!access.origin.empty(), "Informe a URL ou selecione uma lista M3U.");
    require(is_playlist(access.origin),
            "Informe uma URL válida ou selecione um arquivo .m3u ou .m3u8 existente.");
    return access;
}

std::optional<ProviderAccess> validate_edited_access(const ProviderAccess& typed, bool slot_has_list)
{
    require(typed.is_xtream() || typed.is_m3u(), "Tipo de lista inválido.");
    ProviderAccess access = typed.is_xtream() ? trimmed_xtream(typed.server, typed.username, typed.password)
                                              : trimmed_m3u(typed.origin);
    if (!slot_has_list && access == ProviderAccess{.type = typed.type}) {
        return std::nullopt;
    }
    if (access.is_xtream()) {
        require(url_http_valida(access.server), "Informe um servidor http:// ou https:// válido.");
        require(!access.username.empty() && !access.password.empty(), "Informe usuário e senha da lista.");
    } else {
        require(is_playlist(access.origin), "Informe uma URL válida ou um arquivo .m3u/.m3u8 existente.");
    }
    return access;
}

} // namespace vesko
