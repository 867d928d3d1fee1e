#pragma once

/// The one entry through which catalogues and their details are loaded, whatever the provider's format.

#include "vesko_play/services/catalog/catalog_bundle.h"
#include "vesko_play/services/providers/m3u_service.h"
#include "vesko_play/services/providers/xtream_service.h"

#include <memory>
#include <optional>
#include <string_view>

namespace vesko {

/// Usable from several threads at once. The loads block on the network and throw the kinds of `CatalogError`;
/// the other operations make no request.
///
/// A load drops the Xtream session as it starts. So that the catalogue on show keeps its details meanwhile,
/// load on a `detached()` service and, once that succeeds, `install_session(loader->session())`.
class CatalogService {
public:
    /// `http` and `clock` must outlive this service and every detached one.
    CatalogService(const HttpClient& http, const Clock& clock,
                   const ProviderSettings& settings = ProviderSettings::from_environment());

    CatalogBundle load_xtream(std::string_view server, std::string_view username, std::string_view password);
    /// `origin` is a path, a "file:" URL or an HTTP(S) address.
    CatalogBundle load_m3u(std::string_view origin);

    /// Both take an item's `provider_id` and need a session.
    SeriesDetails load_xtream_series_details(std::string_view series_id) const;
    MovieDetails load_xtream_movie_details(std::string_view movie_id) const;

    /// Opens the session from saved credentials. Unusable ones throw `CatalogConnectionError`, changing
    /// nothing.
    void restore_xtream_session(std::string_view server, std::string_view username,
                                std::string_view password);
    void clear_session();
    std::optional<XtreamSession> session() const;
    void install_session(std::optional<XtreamSession> session);

    /// A service of its own, which starts with this one's session.
    std::shared_ptr<CatalogService> detached() const;

private:
    XtreamService xtream_;
    M3UService m3u_;
};

} // namespace vesko
