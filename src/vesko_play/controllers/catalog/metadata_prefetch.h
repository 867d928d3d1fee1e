#pragma once

/// Completes the titles that the first screens show, one unhurried job at a time.

#include "vesko_play/controllers/catalog/catalog_context.h"
#include "vesko_play/controllers/catalog/catalog_grid.h"
#include "vesko_play/controllers/catalog/metadata_enricher.h"
#include "vesko_play/controllers/catalog/movie_details_loader.h"
#include "vesko_play/controllers/catalog/progress_recorder.h"
#include "vesko_play/controllers/catalog/series_details_loader.h"

#include <QTimer>

#include <deque>
#include <optional>

namespace vesko {

/// It gives way to playback and to every other details or metadata job, never asks about an adult title, and
/// gives up on a catalogue at its first failed lookup.
class MetadataPrefetch {
public:
    MetadataPrefetch(const CatalogContext& context, MetadataEnricher& enricher,
                     MovieDetailsLoader& movie_details, const SeriesDetailsLoader& series_details,
                     const ProgressRecorder& progress);

    /// Queues the featured film and the head of each grid, where they lack a synopsis or a poster.
    void schedule(std::optional<Position> featured_movie, const CatalogGrids& grids);
    /// The queue holds positions, so it must not outlive its catalogue.
    void stop();

private:
    void enqueue(Position card);
    void process_next();
    bool must_wait() const;
    bool awaits_provider_details(Position card) const;

    const CatalogContext& context_;
    MetadataEnricher& enricher_;
    MovieDetailsLoader& movie_details_;
    const SeriesDetailsLoader& series_details_;
    const ProgressRecorder& progress_;
    std::deque<Position> queue_;
    QTimer timer_;
};

} // namespace vesko
