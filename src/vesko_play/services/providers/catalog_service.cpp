/*
 * Passes each call on to the Xtream or the M3U service. The only session is the one inside
 * `xtream_`; playlists have none, so loading one clears it. Clearing and installing both go
 * through `install_session`.
 */
#include "vesko_play/services/providers/catalog_service.h"

#include <utility>

namespace vesko {

CatalogService::CatalogService(const HttpClient& http, const Clock& clock, const ProviderSettings& settings)
    : xtream_(http, clock, settings), m3u_(http, settings.timeout)
{}

CatalogBundle CatalogService::load_xtream(std::string_view server, std::string_view username,
                                          std::string_view password)
{
    return xtream_.load(server, username, password);
}

CatalogBundle CatalogService::load_m3u(std::string_view origin)
{
    // Cleared before the load, so a playlist that fails to load also leaves no session behind.
    clear_session();
    return m3u_.load(origin);
}

SeriesDetails CatalogService::load_xtream_series_details(std::string_view series_id) const
{
    return xtream_.load_series_details(series_id);
}

MovieDetails CatalogService::load_xtream_movie_details(std::string_view movie_id) const
{
    return xtream_.load_movie_details(movie_id);
}

void CatalogService::restore_xtream_session(std::string_view server, std::string_view username,
                                            std::string_view password)
{
    xtream_.restore_session(server, username, password);
}

void CatalogService::clear_session()
{
    install_session(std::nullopt);
}

std::optional<XtreamSession> CatalogService::session() const
{
    return xtream_.session();
}

void CatalogService::install_session(std::optional<XtreamSession> session)
{
    xtream_.set_session(std::move(session));
}

std::shared_ptr<CatalogService> CatalogService::detached() const
{
    // Copies both provider services, session included. The loader's new session reaches this
    // service only when a caller hands it to `install_session`.
    return std::make_shared<CatalogService>(*this);
}

} // namespace vesko
