/*
 * Answers the interface's reads of the catalogue properties, each from the part of the session
 * that holds the value. The featured titles, the recent ones, the recommendations and the grids
 * give cards that the presenter turns into maps during the read, while favourites, resume lists
 * and search rows come from their parts as lists ready to return. Nothing is kept here, so a part
 * must hold its new state before the NOTIFY signal of a property is emitted: that signal is what
 * makes a binding read again.
 */
#include "vesko_play/controllers/catalog/catalog_controller.h"
#include "vesko_play/controllers/catalog/catalog_session.h"
#include "vesko_play/controllers/qt_convert.h"

namespace vesko {

QVariantList CatalogController::profile_covers() const
{
    return profile_cover_urls(catalog());
}

QVariantList CatalogController::movies() const
{
    // Draws every film of the catalogue, where movie_page() draws the cards of the grid alone.
    return session_->presenter.draw_all(ItemKind::Movie);
}

QVariantList CatalogController::series() const
{
    return session_->presenter.draw_all(ItemKind::Series);
}

QVariantList CatalogController::channels() const
{
    return session_->presenter.draw_all(ItemKind::Channel);
}

QVariantList CatalogController::featured_channels() const
{
    return featured_channel_cards(session_->context);
}

QVariantMap CatalogController::featured_movie() const
{
    return session_->presenter.draw(session_->home.featured.movie);
}

QVariantMap CatalogController::featured_series() const
{
    return session_->presenter.draw(session_->home.featured.series);
}

QVariantList CatalogController::recently_added() const
{
    return session_->presenter.draw(session_->home.recent.cards());
}

int CatalogController::recently_added_total() const
{
    return session_->home.recent.total();
}

QVariantList CatalogController::favorites() const
{
    return session_->personal.favorites.cards();
}

QVariantList CatalogController::resume_movies() const
{
    return session_->personal.continue_watching.movies();
}

QVariantList CatalogController::resume_series() const
{
    return session_->personal.continue_watching.series();
}

QVariantList CatalogController::resume_all() const
{
    return session_->personal.continue_watching.all();
}

QVariantList CatalogController::recommendations() const
{
    return session_->presenter.draw(session_->personal.recommendations());
}

QVariantList CatalogController::top_ten() const
{
    // The ranking is handed the presenter and draws itself, unlike the recent titles, whose cards
    // are passed to the presenter.
    return session_->home.top_ten.draw(session_->presenter);
}

QVariantList CatalogController::top_ten_movies() const
{
    return session_->home.top_ten_movies.draw(session_->presenter);
}

QVariantList CatalogController::top_ten_series() const
{
    return session_->home.top_ten_series.draw(session_->presenter);
}

QVariantList CatalogController::movie_page() const
{
    // While a page is awaited the grid still holds its former cards, so a read during loading
    // gives those.
    return session_->presenter.draw(session_->grids.movies.cards());
}

QVariantList CatalogController::series_page() const
{
    return session_->presenter.draw(session_->grids.series.cards());
}

int CatalogController::movie_page_total() const
{
    // Can exceed the number of cards: with 60 matches in pages of 24, the first page gives 24
    // cards and a total of 60.
    return session_->grids.movies.total();
}

int CatalogController::series_page_total() const
{
    return session_->grids.series.total();
}

bool CatalogController::movie_page_loading() const
{
    // Has a signal of its own, so the start of a wait does not make bindings draw the cards again.
    return session_->grids.movies.loading();
}

bool CatalogController::series_page_loading() const
{
    return session_->grids.series.loading();
}

QVariantList CatalogController::movie_categories() const
{
    return session_->indexes.categories(ItemKind::Movie);
}

QVariantList CatalogController::series_categories() const
{
    return session_->indexes.categories(ItemKind::Series);
}

QVariantList CatalogController::channel_categories() const
{
    return session_->indexes.categories(ItemKind::Channel);
}

bool CatalogController::has_catalog() const
{
    // A source published without a single item counts as no catalogue.
    return catalog().total_items() > 0;
}

QString CatalogController::source_name() const
{
    return to_qstring(catalog().source_name);
}

QVariantMap CatalogController::focused_series() const
{
    // Card, id, loading flag and error come from the same focused() record and share one signal,
    // so a change to one makes bindings read all four.
    return session_->presenter.draw(session_->series_details.focused().card);
}

QString CatalogController::focused_series_id() const
{
    return to_qstring(session_->series_details.focused().provider_id);
}

bool CatalogController::focused_series_loading() const
{
    return session_->series_details.focused().loading;
}

QString CatalogController::focused_series_error() const
{
    return to_qstring(session_->series_details.focused().error);
}

QVariantList CatalogController::search_results() const
{
    return session_->search.rows();
}

int CatalogController::search_total() const
{
    return session_->search.total();
}

bool CatalogController::search_loading() const
{
    return session_->search.loading();
}

} // namespace vesko
