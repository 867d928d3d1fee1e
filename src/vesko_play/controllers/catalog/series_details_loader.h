#pragma once

/// The one series that is open, whose episodes are fetched from the provider the first time it is opened.

#include "vesko_play/controllers/catalog/card_updater.h"
#include "vesko_play/controllers/catalog/catalog_context.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vesko {

struct FocusedSeries {
    std::string provider_id;       ///< Empty while none is open.
    std::optional<ShownCard> card; ///< Nothing for an identifier that the catalogue lacks.
    bool loading = false;
    std::string error; ///< Fit to be shown.
};

class SeriesDetailsLoader {
public:
    SeriesDetailsLoader(const CatalogContext& context, CardUpdater& cards, const CatalogGrid& grid,
                        const FeaturedCards& featured)
        : context_(context), cards_(cards), grid_(grid), featured_(featured)
    {}

    const FocusedSeries& focused() const { return focused_; }
    /// Whether any job has yet to report, of whichever catalogue.
    bool busy() const { return !running_.empty(); }

    /// Moves the focus. An answer for a series that has lost it still reaches that series' card.
    void open(std::string_view provider_id);
    void close_if_adult();
    /// Announces nothing.
    void reset() { focused_ = {}; }

private:
    struct Request {
        std::string id;
        std::uint64_t generation;
        std::string provider_id;
        Position series;
    };

    void fetch(Position series);
    /// Forgets the job, and tells whether its catalogue is still on show.
    bool finish(const Request& request);
    void merge(const Request& request, const SeriesDetails& details);
    void report_failure(const Request& request, const std::exception_ptr& error);

    const CatalogContext& context_;
    CardUpdater& cards_;
    const CatalogGrid& grid_;
    const FeaturedCards& featured_;
    FocusedSeries focused_;
    std::set<std::string> running_;
};

/// `series` with what its details say. What they leave empty stays, but for the episodes and their counts.
SeriesItem merge_series_details(const SeriesItem& series, const SeriesDetails& details);

} // namespace vesko
