#pragma once

/// The one series that is open, whose episodes are fetched from the provider the first time it is opened.

#include "vesko_play/controllers/catalog/card_requests.h"
#include "vesko_play/controllers/catalog/card_updater.h"
#include "vesko_play/controllers/catalog/catalog_context.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vesko {

struct FocusedSeries {
    std::string provider_id;       ///< Empty while none is open.
    std::optional<ShownCard> card; ///< Nothing for an identifier that the catalogue lacks.
    bool loading = false;
    std::string error; ///< Fit to be shown.
};

class SeriesDetailsLoader {
public:
    /// `episodes_listed` is told of each series whose episodes have come, once the views are announced.
    SeriesDetailsLoader(const CatalogContext& context, CardUpdater& cards, const CatalogGrid& grid,
                        const FeaturedCards& featured, std::function<void(Position series)> episodes_listed)
        : context_(context),
          cards_(cards),
          grid_(grid),
          featured_(featured),
          episodes_listed_(std::move(episodes_listed))
    {}

    const FocusedSeries& focused() const { return focused_; }
    bool busy() const { return requests_.busy(); }

    /// Moves the focus. An answer for a series that has lost it still reaches that series' card.
    void open(std::string_view provider_id);
    void close_if_adult();
    /// Announces nothing.
    void reset() { focused_ = {}; }

private:
    void fetch(Position series);
    bool is_focused(Position series) const;
    void merge(const CardRequest& request, const SeriesDetails& details);
    void report_failure(const CardRequest& request, const std::exception_ptr& error);

    const CatalogContext& context_;
    CardUpdater& cards_;
    const CatalogGrid& grid_;
    const FeaturedCards& featured_;
    std::function<void(Position series)> episodes_listed_;
    FocusedSeries focused_;
    CardRequests requests_{context_.state};
};

/// `series` with what its details say. What they leave empty stays, but for the episodes and their counts.
SeriesItem merge_series_details(const SeriesItem& series, const SeriesDetails& details);

} // namespace vesko
