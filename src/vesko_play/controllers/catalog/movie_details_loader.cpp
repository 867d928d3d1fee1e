/*
 * Runs a job that gets a film's details and writes them into its card. load() opens a request,
 * starts the fetch and marks the card as loading; the job ends in merge() or mark_failed(), which
 * touch the card only if the request can still be finished. The fetch tries the cache first, where
 * there is one, and stores there what the provider answers.
 */
#include "vesko_play/controllers/catalog/movie_details_loader.h"

#include "vesko_play/services/library/movie_details_cache.h"
#include "vesko_play/services/providers/catalog_service.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <utility>

namespace vesko {
namespace {

using Goal = MovieDetailsLoader::Goal;

bool needs_details(const MovieItem& movie, Goal goal)
{
    return goal == Goal::Backdrop ? movie.backdrop_url.empty() && !movie.backdrop_checked
                                  : !movie.details_loaded;
}

struct DetailsFetch {
    /// With the session of the moment of the request, so that the answer belongs to `fingerprint`.
    std::shared_ptr<const CatalogService> provider;
    // Not owned, so it must outlive the job. Null sends each fetch straight to the provider.
    const MovieDetailsCache* cache;
    std::string fingerprint;
    std::string provider_id;
    Goal goal;

    MovieDetails operator()() const
    {
        if (cache == nullptr) {
            return provider->load_xtream_movie_details(provider_id);
        }
        // For a backdrop, a cached record without that field is not enough and the provider is
        // asked again. For a description, whatever is cached will do.
        if (auto cached = cache->load(fingerprint, provider_id);
            cached && (goal != Goal::Backdrop || cached->backdrop_url.has_value())) {
            return *std::move(cached);
        }
        // If this throws, nothing is saved, so a failure never enters the cache.
        MovieDetails details = provider->load_xtream_movie_details(provider_id);
        cache->save(fingerprint, provider_id, details);
        return details;
    }
};

} // namespace

bool lacks_synopsis(const MovieItem& movie)
{
    return text::is_blank(movie.plot.or_else(movie.extra.text("synopsis")));
}

void MovieDetailsLoader::load(std::string_view provider_id, std::string_view content_id, Goal goal)
{
    provider_id = text::trim(provider_id);
    content_id = text::trim(content_id);
    const CatalogState& state = context_.state;
    const auto movie = state.find(ItemKind::Movie, content_id);
    if (provider_id.empty() || !movie || !needs_details(state.item(*movie), goal)) {
        return;
    }
    // The generation keeps requests of different catalogues apart: generation 3, film 15 and
    // provider id 900 give "movie-details:3:15:900". The goal is not part of it, so both goals
    // share one identifier for a film.
    const auto request = requests_.begin(
        fmt::format("movie-details:{}:{}:{}", state.generation(), content_id, provider_id), *movie);
    if (!request) {
        return;
    }
    const CatalogDependencies& dependencies = context_.dependencies;
    context_.jobs.start(
        request->id,
        DetailsFetch{dependencies.catalog_service.detached(), dependencies.movie_details_cache,
                     state.fingerprint(), std::string(provider_id), goal},
        [this, request](const MovieDetails& details) { merge(*request, details); },
        [this, request](const std::exception_ptr&) { mark_failed(*request); });

    // Marked once the job is started, so a start that throws does not leave the card loading. An
    // earlier failure is cleared for the new attempt.
    MovieItem loading = state.item(*movie);
    loading.details_loading = true;
    loading.details_load_failed = false;
    cards_.replace(*movie, std::move(loading));
}

void MovieDetailsLoader::merge(const CardRequest& request, const MovieDetails& details)
{
    if (!requests_.finish(request)) {
        return;
    }
    // Merged into the card as it stands now, not as it was at the request, so changes made
    // meanwhile are kept.
    MovieItem movie = merge_non_empty(context_.state.item(request.card), details);
    // Set even when the answer brought no backdrop, or needs_details() would ask for it again and
    // again.
    movie.backdrop_checked = true;
    movie.details_loaded = true;
    movie.details_loading = false;
    movie.details_load_failed = false;
    cards_.replace_enriched(request.card, std::move(movie));
}

void MovieDetailsLoader::mark_failed(const CardRequest& request)
{
    if (!requests_.finish(request)) {
        return;
    }
    // details_loaded and backdrop_checked stay as they were, so a later load() may try again.
    MovieItem movie = context_.state.item(request.card);
    movie.details_loading = false;
    movie.details_load_failed = true;
    cards_.replace(request.card, std::move(movie));
}

} // namespace vesko
