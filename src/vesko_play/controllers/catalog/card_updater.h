#pragma once

/// Puts the new version of a film or series in its place, and keeps what derives from it in step.

#include "vesko_play/controllers/catalog/catalog_context.h"
#include "vesko_play/controllers/catalog/catalog_grid.h"
#include "vesko_play/controllers/catalog/home_rows.h"
#include "vesko_play/controllers/catalog/personal_rows.h"
#include "vesko_play/controllers/catalog/search_results.h"
#include "vesko_play/controllers/catalog/secondary_indexes.h"

#include <functional>
#include <utility>
#include <vector>

namespace vesko {

/// Views hold positions, so they show the new record by themselves; this tells those that have it on show.
/// The caller has checked that `position` is of the present generation.
class CardUpdater {
public:
    /// `featured_stepped_on` is told of each kind whose featured title gave way to another, having been found
    /// adult.
    CardUpdater(const CatalogContext& context, CatalogState& state, SecondaryIndexes& indexes,
                CatalogGrids& grids, SearchResults& search, HomeRows& rows, PersonalRows& personal,
                std::function<void(ItemKind kind)> featured_stepped_on)
        : context_(context),
          state_(state),
          indexes_(indexes),
          grids_(grids),
          search_(search),
          rows_(rows),
          personal_(personal),
          featured_stepped_on_(std::move(featured_stepped_on))
    {}

    /// Derives the card's genres and adult flag again, replaces it and announces the views.
    void replace(Position position, CatalogItem item);
    /// The same for the end of a lookup: it then hands the card to the interface too.
    void replace_enriched(Position position, CatalogItem item);
    /// For a series that got its episodes: orders them, marks it adult as its details say, and leaves the
    /// rest as given. Announces only the views that a series found adult leaves.
    void store_series(Position position, SeriesItem series);

private:
    std::vector<Change> store(Position position, CatalogItem item);
    /// A title found adult leaves every view that shows no adult titles.
    void hide_found_adult(Position title, std::vector<Change>& changes);
    void hide_from_personal_rows(Position title, std::vector<Change>& changes);

    const CatalogContext& context_;
    CatalogState& state_;
    SecondaryIndexes& indexes_;
    CatalogGrids& grids_;
    SearchResults& search_;
    HomeRows& rows_;
    PersonalRows& personal_;
    std::function<void(ItemKind kind)> featured_stepped_on_;
};

} // namespace vesko
