/*
 * Moves the featured film or series on and, where the title now on show lacks a backdrop or a
 * synopsis, has the loader for its kind fetch the details. Each request first goes through
 * `inquirable`, whose null means that nobody can be asked, and then nothing is fetched.
 */
#include "vesko_play/controllers/catalog/featured_rotation.h"

#include "vesko_play/support/text.h"

namespace vesko {

void FeaturedRotation::advance(ItemKind kind)
{
    if (featured_.step_on(context_.state.catalog(), kind, grids_.of(kind).cards())) {
        context_.announce(Change::Featured);
        request_artwork(kind);
    }
}

void FeaturedRotation::request_artwork(ItemKind kind)
{
    const ItemPtr title = inquirable(kind);
    if (!title || !title->backdrop_url.empty()) {
        return;
    }
    if (kind == ItemKind::Movie) {
        movie_details_.load(title->provider_id, title->id, MovieDetailsLoader::Goal::Backdrop);
    } else if (!title->details_loaded) {
        // A series whose details are loaded and still give no backdrop is not asked about again.
        series_details_.open(title->provider_id);
    }
}

void FeaturedRotation::request_synopsis()
{
    const ItemPtr movie = inquirable(ItemKind::Movie);
    if (movie && lacks_synopsis(*movie)) {
        movie_details_.load(movie->provider_id, movie->id);
    }
}

void FeaturedRotation::request_artwork_in_place_of_adult(ItemKind kind)
{
    if (kind != ItemKind::Series || series_details_.focused().provider_id.empty()) {
        request_artwork(kind);
    }
}

ItemPtr FeaturedRotation::inquirable(ItemKind kind) const
{
    const auto position = featured_.position(kind);
    if (!position || !context_.state.has_provider_details()) {
        return nullptr;
    }
    ItemPtr title = context_.state.catalog().list(kind).share(position->index);
    // A film's request needs both identifiers. A series is held to the same rule, although its
    // request uses only the provider's.
    return text::is_blank(title->provider_id) || text::is_blank(title->id) ? nullptr : title;
}

} // namespace vesko
