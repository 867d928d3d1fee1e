#pragma once

/// Steps the featured titles on, and asks the provider for what the one on show lacks.

#include "vesko_play/controllers/catalog/catalog_context.h"
#include "vesko_play/controllers/catalog/catalog_grid.h"
#include "vesko_play/controllers/catalog/home_rows.h"
#include "vesko_play/controllers/catalog/movie_details_loader.h"
#include "vesko_play/controllers/catalog/series_details_loader.h"

namespace vesko {

class FeaturedRotation {
public:
    FeaturedRotation(const CatalogContext& context, FeaturedCards& featured, const CatalogGrids& grids,
                     MovieDetailsLoader& movie_details, SeriesDetailsLoader& series_details)
        : context_(context),
          featured_(featured),
          grids_(grids),
          movie_details_(movie_details),
          series_details_(series_details)
    {}

    /// Features the next title of the kind's grid; nothing is fetched in order to choose it.
    void advance(ItemKind kind);

    /// Fetches the details of a featured title without a backdrop. A series is opened for that.
    void request_artwork(ItemKind kind);
    /// Fetches the details of a featured film without a synopsis.
    void request_synopsis();
    /// What a step asks, for a title featured in the place of one found adult. A series is asked about only
    /// while none is open, since asking opens it, and the interface may be showing the one open.
    void request_artwork_in_place_of_adult(ItemKind kind);

private:
    /// Null unless the provider can be asked about the featured title.
    ItemPtr inquirable(ItemKind kind) const;

    const CatalogContext& context_;
    FeaturedCards& featured_;
    const CatalogGrids& grids_;
    MovieDetailsLoader& movie_details_;
    SeriesDetailsLoader& series_details_;
};

} // namespace vesko
