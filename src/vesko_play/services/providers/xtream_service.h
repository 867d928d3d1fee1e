#pragma once

/// The client of an Xtream server's player API, and the session that its detail requests use.

#include "vesko_play/services/catalog/catalog_bundle.h"
#include "vesko_play/services/providers/provider_settings.h"
#include "vesko_play/services/providers/xtream_session.h"
#include "vesko_play/support/url.h"

#include <mutex>
#include <optional>
#include <string_view>

namespace vesko {

class Clock;
class HttpClient;
class ProviderDocument;

class XtreamService {
public:
    XtreamService(const HttpClient& http, const Clock& clock, ProviderSettings settings);
    /// The copy starts with the same session, and from then on has its own.
    XtreamService(const XtreamService& other);
    XtreamService& operator=(const XtreamService&) = delete;

    /// Signs in and downloads the six lists at once. There is no session until it has succeeded.
    CatalogBundle load(std::string_view server, std::string_view username, std::string_view password);
    SeriesDetails load_series_details(std::string_view series_id) const;
    MovieDetails load_movie_details(std::string_view movie_id) const;

    void restore_session(std::string_view server, std::string_view username, std::string_view password);
    std::optional<XtreamSession> session() const;
    void set_session(std::optional<XtreamSession> session);

private:
    struct Messages;

    /// An empty `action` is the sign-in. Every failure is thrown with its sentence from `messages`.
    ProviderDocument request_json(const XtreamSession& access, const url::Query& action,
                                  const Messages& messages) const;
    CatalogBundle download_lists(const XtreamSession& access) const;
    XtreamSession require_session(const char* message) const;

    const HttpClient& http_;
    const Clock& clock_;
    ProviderSettings settings_;
    mutable std::mutex session_mutex_;
    std::optional<XtreamSession> session_;
};

} // namespace vesko
