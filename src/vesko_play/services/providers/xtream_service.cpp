/*
 * Signs in to an Xtream server, downloads its six lists in parallel, and later fetches the details
 * of one series or film. The requests go through `request_json`, which repeats a request whose
 * reply is not JSON and turns an HTTP failure into a sentence for the user. The session is the
 * state that threads share: it is guarded by a mutex and handed out as a copy, so a request under
 * way keeps its credentials when the session is replaced. A detail request needs a session, which
 * `load`, `restore_session` or `set_session` must have put there before.
 */
#include "vesko_play/services/providers/xtream_service.h"

#include "vesko_play/services/errors.h"
#include "vesko_play/services/providers/provider_json.h"
#include "vesko_play/services/providers/xtream_details.h"
#include "vesko_play/services/providers/xtream_items.h"
#include "vesko_play/support/clock.h"
#include "vesko_play/support/http_client.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <array>
#include <future>
#include <utility>
#include <vector>

namespace vesko {

/// What the user reads when a request fails.
struct XtreamService::Messages {
    const char* timeout;
    const char* status; ///< "{}" stands for the number.
    const char* invalid;

    // Declared here and defined below the struct, because the type is still incomplete inside its
    // own body.
    static const Messages CATALOG;
    static const Messages SERIES;
    static const Messages MOVIE;

    CatalogConnectionError translate(const HttpError& error) const
    {
        // `status` is a member and not a literal, so fmt can check it only at run time: a sentence
        // with a second placeholder would compile and then throw here.
        if (error.kind() == HttpFailure::Status) {
            return CatalogConnectionError(fmt::format(fmt::runtime(status), error.status()), error.what());
        }
        // Whatever is neither a status nor a timeout is reported as an invalid reply; the
        // technical text goes along as the second argument.
        return CatalogConnectionError(error.kind() == HttpFailure::Timeout ? timeout : invalid, error.what());
    }
};

const XtreamService::Messages XtreamService::Messages::CATALOG{
    .timeout = "O servidor Xtream demorou demais para responder.",
    .status = "O servidor Xtream respondeu com o código HTTP {}.",
    .invalid = "O servidor Xtream retornou uma resposta inválida.",
};
const XtreamService::Messages XtreamService::Messages::SERIES{
    .timeout = "O servidor demorou demais para entregar os episódios.",
    .status = "O servidor respondeu com o código HTTP {} ao abrir a série.",
    .invalid = "O servidor retornou detalhes de série em um formato inválido.",
};
const XtreamService::Messages XtreamService::Messages::MOVIE{
    .timeout = "O servidor demorou demais para entregar os detalhes do filme.",
    .status = "O servidor respondeu com o código HTTP {} ao abrir o filme.",
    .invalid = "O servidor retornou detalhes de filme em um formato inválido.",
};

namespace {

constexpr int XTREAM_JSON_ATTEMPTS = 3;
// Waited between attempts and not after the last, so three unreadable replies cost half a second
// of waiting in all.
constexpr Clock::Seconds XTREAM_JSON_RETRY_DELAY_SECONDS{0.25};
constexpr std::chrono::seconds CONNECT_TIMEOUT{10};
/// Far above any real list; it only keeps an endless reply from taking all the memory.
constexpr std::size_t MAX_REPLY_BYTES = std::size_t{1024} * 1024 * 1024;

// Recognises a web page sent with a success status in place of the sign-in's JSON. Both the marker
// and the panel's word must be in it, so that another HTML page is not taken for a refused
// password.
bool is_refusal_page(std::string_view body, std::string_view panel_word)
{
    // JSON cannot begin with "<", so an ordinary reply leaves here before its whole body is copied
    // in lower case.
    if (!text::trim_left(body).starts_with('<')) {
        return false;
    }
    const std::string page = text::ascii_lower(body);
    return text::contains(page, "invalid_credentials") && text::contains(page, text::ascii_lower(panel_word));
}

void validate_authentication(ProviderValue reply)
{
    const ProviderValue user = reply["user_info"];
    if (!user.is_object()) {
        throw AuthenticationError("O servidor não reconheceu esta conta.");
    }
    const std::string auth = text::casefold(user["auth"].text_form());
    // A reply without a status counts as active. One that has a status must bear one of the three
    // words below, so "Expired" is refused even when `auth` is 1.
    const std::string status =
        user["status"].exists() ? text::casefold(user["status"].text_form()) : "active";
    const bool authenticated = auth == "1" || auth == "true";
    const bool active = status == "active" || status == "enabled" || status == "ativo";
    if (!authenticated || !active) {
        throw AuthenticationError("Usuário, senha ou assinatura não foram aceitos.");
    }
}

} // namespace

// The client and the clock are held by reference and must outlive the service and its copies.
XtreamService::XtreamService(const HttpClient& http, const Clock& clock, ProviderSettings settings)
    : http_(http), clock_(clock), settings_(std::move(settings))
{}

// Written by hand because a mutex cannot be copied. The other's session is read through
// `session()`, which takes the other's lock.
XtreamService::XtreamService(const XtreamService& other)
    : http_(other.http_), clock_(other.clock_), settings_(other.settings_), session_(other.session())
{}

CatalogBundle XtreamService::load(std::string_view server, std::string_view username,
                                  std::string_view password)
{
    // Cleared before the first request, so that after a failed sign-in the detail requests throw
    // instead of going on with the former account.
    set_session(std::nullopt);
    XtreamSession access{normalize_server(server), std::string(username), std::string(password)};
    // The empty action makes this the sign-in, for which `request_json` also looks for a refusal
    // page.
    const ProviderDocument login = request_json(access, {}, Messages::CATALOG);
    validate_authentication(login.root());

    CatalogBundle bundle = download_lists(access);
    bundle.source_name = xtream::source_name(login.root(), access.base_url);
    // Must stay last: the lines above still read `access`, which is moved from here, and a throw
    // in them must leave no session.
    set_session(std::move(access));
    return bundle;
}

CatalogBundle XtreamService::download_lists(const XtreamSession& access) const
{
    // The tasks hold `access` by reference. That holds even when a `get` below throws, because the
    // future of a `std::async` task waits for it on destruction, so this method cannot return
    // before its requests have ended.
    const auto start = [&](const char* action) {
        return std::async(std::launch::async, [this, &access, action] {
            set_thread_name(fmt::format("vesko-xtream-{}", action));
            return request_json(access, {{"action", action}}, Messages::CATALOG);
        });
    };
    // The indexes used below depend on this order.
    std::array requests{start("get_live_categories"),   start("get_vod_categories"),
                        start("get_series_categories"), start("get_live_streams"),
                        start("get_vod_streams"),       start("get_series")};

    // Gathered in order, so the first one that failed decides the error.
    const auto live_categories = xtream::category_map(requests[0].get().root());
    const auto movie_categories = xtream::category_map(requests[1].get().root());
    const auto series_categories = xtream::category_map(requests[2].get().root());
    // The three documents are kept in variables because their records are read only at the return.
    const ProviderDocument channels = requests[3].get();
    const ProviderDocument movies = requests[4].get();
    const ProviderDocument series = requests[5].get();

    // One odd reply is an empty list, but three are a server in trouble, and must not replace a good
    // catalogue.
    if (!channels.root().is_list() && !movies.root().is_list() && !series.root().is_list()) {
        // A single list is enough to go on, even an empty one: the replies `{}`, `[]` and `{}`
        // give an empty catalogue and no error.
        throw CatalogConnectionError(Messages::CATALOG.invalid, "none of the replies is a list");
    }
    return {.source_type = "xtream",
            .movies = xtream::movie_items(movies.root(), movie_categories, access),
            .series = xtream::series_items(series.root(), series_categories),
            .channels = xtream::channel_items(channels.root(), live_categories, access)};
}

SeriesDetails XtreamService::load_series_details(std::string_view series_id) const
{
    const XtreamSession access =
        require_session("A sessão Xtream terminou. Entre novamente para abrir os episódios.");
    const ProviderDocument reply = request_json(
        access, {{"action", "get_series_info"}, {"series_id", std::string(series_id)}}, Messages::SERIES);
    // A reply such as `[]` is valid JSON and passes `request_json`, but has no fields to read.
    if (!reply.root().is_object()) {
        throw CatalogConnectionError("O servidor não informou episódios válidos para esta série.");
    }
    return xtream::series_details(reply.root(), series_id, access);
}

MovieDetails XtreamService::load_movie_details(std::string_view movie_id) const
{
    const XtreamSession access =
        require_session("A sessão Xtream terminou. Entre novamente para abrir o filme.");
    const ProviderDocument reply = request_json(
        access, {{"action", "get_vod_info"}, {"vod_id", std::string(movie_id)}}, Messages::MOVIE);
    if (!reply.root().is_object()) {
        throw CatalogConnectionError("O servidor não informou detalhes válidos para este filme.");
    }
    // No access is passed on, unlike for a series: a film's stream address is already built with
    // the list, while the episodes come with this reply.
    return xtream::movie_details(reply.root(), movie_id);
}

// Makes up to three attempts, but repeats only for a body that does not parse. An HTTP failure
// leaves the loop at once and is translated, so a timeout is not waited for three times.
ProviderDocument XtreamService::request_json(const XtreamSession& access, const url::Query& action,
                                             const Messages& messages) const
{
    url::Query query{{"username", access.username}, {"password", access.password}};
    query.insert(query.end(), action.begin(), action.end());
    const HttpRequest request{.url = url::with_query(access.base_url + "/player_api.php", query),
                              .headers = {{"User-Agent", XTREAM_COMPATIBLE_USER_AGENT}},
                              .connect_timeout = CONNECT_TIMEOUT,
                              .idle_timeout = settings_.timeout,
                              .max_body_bytes = MAX_REPLY_BYTES};
    int attempts = 0;
    try {
        do {
            HttpResponse response = http_.send(request);
            response.require_success();
            // Must come before the parse, which takes the body away. For other actions an HTML
            // page is just a reply that is not JSON, and is asked for again.
            if (action.empty() && is_refusal_page(response.body, settings_.panel_word)) {
                throw AuthenticationError("O servidor IPTV recusou o usuário ou a senha da lista.");
            }
            if (auto document = ProviderDocument::parse(std::move(response.body))) {
                return std::move(*document);
            }
        } while (++attempts < XTREAM_JSON_ATTEMPTS
                 && clock_.sleep(XTREAM_JSON_RETRY_DELAY_SECONDS, http_.stop_token()));
    } catch (const HttpError& error) {
        throw messages.translate(error);
    }
    // Reached after the last unreadable reply, or when the sleep ended the loop.
    throw CatalogConnectionError(messages.invalid, "the reply is not JSON");
}

// Sends no request, so a password that has since changed shows only at the next detail request.
// The checks and `normalize_server` throw before the session is set, so a failure here keeps the
// former one, unlike in `load`.
void XtreamService::restore_session(std::string_view server, std::string_view username,
                                    std::string_view password)
{
    // A password of spaces is accepted, a user name of spaces is not.
    if (text::is_blank(username) || password.empty()) {
        throw CatalogConnectionError("As credenciais Xtream salvas são inválidas.");
    }
    set_session(XtreamSession{normalize_server(server), std::string(username), std::string(password)});
}

std::optional<XtreamSession> XtreamService::session() const
{
    const std::scoped_lock lock(session_mutex_);
    return session_;
}

void XtreamService::set_session(std::optional<XtreamSession> session)
{
    const std::scoped_lock lock(session_mutex_);
    session_ = std::move(session);
}

XtreamSession XtreamService::require_session(const char* message) const
{
    // One copy serves both the test and the result; asking twice would let another thread clear
    // the session in between.
    std::optional<XtreamSession> current = session();
    if (!current) {
        throw CatalogConnectionError(message);
    }
    return std::move(*current);
}

} // namespace vesko
