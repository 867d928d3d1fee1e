#include "vesko_play/services/profiles/account_service.h"

#include "vesko_play/services/profiles/vault_records.h"
#include "vesko_play/support/http_client.h"
#include "vesko_play/support/json.h"
#include "vesko_play/support/text.h"
#include "vesko_play/support/url.h"

#include <fmt/format.h>

#include <chrono>
#include <stdexcept>
#include <utility>

namespace vesko {
namespace {

constexpr std::chrono::seconds CONNECT_TIMEOUT{3};
constexpr std::chrono::seconds IDLE_TIMEOUT{10};

constexpr std::string_view LOGIN_PATH = "/login";
constexpr std::string_view SYNC_ROUTES = "/sync/v1/";

constexpr int UNAUTHORIZED = 401;
constexpr int FORBIDDEN = 403;
constexpr int TOO_MANY_REQUESTS = 429;

constexpr const char* UNREACHABLE = ACCOUNT_SERVICE_UNREACHABLE;

std::string checked_address(std::string_view api_url)
{
    const std::string_view address = text::trim_right(api_url, "/");
    const url::Parts parts = url::split(address);
    if (!parts.has_scheme("https") && !(parts.has_scheme("http") && parts.is_loopback())) {
        throw std::invalid_argument("A API de contas deve usar HTTPS ou localhost.");
    }
    return std::string(address);
}

std::string remembered_token(platform::CredentialVault& vault, const std::string& api_url)
{
    const Json saved = read_account(vault, AccountService::SESSION_ACCOUNT).value_or(Json());
    return field(saved, "apiUrl") == api_url ? text_or(field(saved, "token")) : std::string();
}

void require_token(std::string_view token)
{
    if (token.empty()) {
        throw AccountSessionExpired("Entre novamente na sua conta.");
    }
}

void throw_if_refused(int status, std::string_view path)
{
    if (path == LOGIN_PATH && status == UNAUTHORIZED) {
        throw AccountSessionExpired("E-mail ou senha incorretos.");
    }
    if (path == LOGIN_PATH && status == FORBIDDEN) {
        throw AccountSessionExpired(
            "Acesso vencido, bloqueado ou limite de computadores atingido. Fale com o administrador.");
    }
    if (status == UNAUTHORIZED || status == FORBIDDEN) {
        throw AccountSessionExpired("Acesso recusado. Entre novamente ou fale com o administrador.");
    }
    if (status == TOO_MANY_REQUESTS) {
        throw AuthenticationError("Muitas tentativas. Aguarde 15 minutos e tente novamente.");
    }
}

Json decode_answer(std::string_view body)
{
    std::optional<Json> answer = parse_json(body);
    if (!answer) {
        throw CatalogConnectionError(UNREACHABLE, "the answer is not JSON");
    }
    if (field(*answer, "ok") != true) {
        throw CatalogConnectionError("O serviço de contas retornou uma resposta inválida.");
    }
    return std::move(*answer);
}

LoginResponse read_login_response(const Json& answer)
{
    const Json& account = field(answer, "account");
    const Json& playlist = field(answer, "playlist");
    LoginResponse response{
        .account = {.id = text_or(field(account, "id")),
                    .email = text_or(field(account, "email")),
                    .playlist_version = text_or(field(account, "playlistVersion"), "1"),
                    .sync_source_fingerprint = text_or(field(account, "syncSourceFingerprint"))},
        .playlist = {.type = text_or(field(playlist, "type")),
                     .server = text_or(field(playlist, "server")),
                     .username = text_or(field(playlist, "username")),
                     .password = text_or(field(playlist, "password")),
                     .origin = text_or(field(playlist, "origin"))}};

    // The playlist reader would open any other origin as a file of this computer.
    if (!url::split(text::trim(response.playlist.origin)).is_http()) {
        response.playlist.origin.clear();
    }
    if (response.account.id.empty()
        || (response.playlist.type != "xtream" && response.playlist.type != "m3u")) {
        throw CatalogConnectionError("A conta não possui uma lista válida vinculada.");
    }
    return response;
}

} // namespace

AccountService::AccountService(std::string_view api_url, const HttpClient& http,
                               platform::CredentialVault& vault, Device device)
    : api_url_(checked_address(api_url)),
      http_(http),
      vault_(vault),
      device_(std::move(device)),
      token_(remembered_token(vault, api_url_))
{}

bool AccountService::has_saved_session() const
{
    return !token().empty();
}

LoginResponse AccountService::login(std::string_view email, std::string_view password) const
{
    const Json credentials = {{"email", text::trim(email)},
                              {"password", password},
                              {"deviceId", device_.id},
                              {"deviceName", device_.name.empty() ? "Computador Windows" : device_.name}};
    const Json answer = request("POST", LOGIN_PATH, credentials, {});

    LoginResponse response = read_login_response(answer);
    response.token = text_or(field(answer, "token"));
    if (response.token.empty()) {
        throw CatalogConnectionError("O serviço não forneceu uma sessão válida.");
    }
    return response;
}

LoginResponse AccountService::session() const
{
    const std::string presented = token();
    require_token(presented);
    return read_login_response(request("GET", "/session", {}, presented));
}

void AccountService::accept(const LoginResponse& result, bool remember)
{
    if (!remember) {
        delete_account(vault_, SESSION_ACCOUNT);
    } else if (!write_account(vault_, SESSION_ACCOUNT, {{"apiUrl", api_url_}, {"token", result.token}})) {
        set_token({});
        throw CatalogConnectionError("Não foi possível proteger a sessão no cofre do Windows.");
    }
    set_token(result.token);
}

std::string AccountService::forget()
{
    delete_account(vault_, SESSION_ACCOUNT);
    const std::scoped_lock lock(mutex_);
    return std::exchange(token_, {});
}

void AccountService::revoke(std::string_view token) const
{
    if (!token.empty()) {
        request("POST", "/logout", {}, token);
    }
}

void AccountService::report_playback(std::string_view state) const
{
    if (state != "playing" && state != "failed") {
        throw std::invalid_argument("Invalid playback state");
    }
    if (const std::string presented = token(); !presented.empty()) {
        request("POST", "/health", {{"state", state}}, presented);
    }
}

SyncTransport AccountService::sync_transport() const
{
    return [this, presented = token()](std::string_view method, std::string_view path, const Json& payload) {
        if (!path.starts_with(SYNC_ROUTES)) {
            throw std::invalid_argument("Invalid sync route");
        }
        require_token(presented);
        return request(method, path, payload, presented);
    };
}

Json AccountService::sync_request(std::string_view method, std::string_view path, const Json& payload) const
{
    return sync_transport()(method, path, payload);
}

std::string AccountService::token() const
{
    const std::scoped_lock lock(mutex_);
    return token_;
}

void AccountService::set_token(std::string token)
{
    const std::scoped_lock lock(mutex_);
    token_ = std::move(token);
}

Json AccountService::request(std::string_view method, std::string_view path, const Json& payload,
                             std::string_view token) const
{
    HttpRequest exchange{.method = std::string(method),
                         .url = api_url_ + std::string(path),
                         .connect_timeout = CONNECT_TIMEOUT,
                         .idle_timeout = IDLE_TIMEOUT,
                         .follow_redirects = false,
                         .use_proxy = false};
    if (!payload.is_null()) {
        exchange.headers.emplace_back("Content-Type", "application/json");
        exchange.body = dump_json(payload);
    }
    if (!token.empty()) {
        exchange.headers.emplace_back("Authorization", fmt::format("Bearer {}", token));
    }

    try {
        const HttpResponse response = http_.send(exchange);
        throw_if_refused(response.status, path);
        response.require_success();
        return decode_answer(response.body);
    } catch (const HttpError& failure) {
        throw CatalogConnectionError(UNREACHABLE, failure.what());
    }
}

} // namespace vesko
