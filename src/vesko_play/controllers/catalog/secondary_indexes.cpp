/*
 * Holds the category lists and the shared search index, and replaces them with ones built in the
 * background. One rebuild runs at a time: requests made meanwhile only raise a flag, from which
 * finish_rebuild starts a single further pass. A result is put in place only if the catalogue
 * generation is still the one it was built from.
 */
#include "vesko_play/controllers/catalog/secondary_indexes.h"

#include "vesko_play/support/bulk_allocation.h"

#include <fmt/format.h>

#include <cstddef>
#include <utility>

namespace vesko {

SecondaryIndexes::SecondaryIndexes(const CatalogContext& context)
    : context_(context), rebuilds_(context.owner)
{
    open({});
}

const QVariantList& SecondaryIndexes::categories(ItemKind kind) const
{
    return categories_[static_cast<std::size_t>(kind)];
}

void SecondaryIndexes::open(PreparedIndexes prepared)
{
    categories_of(ItemKind::Movie) = std::move(prepared.movie_categories);
    categories_of(ItemKind::Series) = std::move(prepared.series_categories);
    categories_of(ItemKind::Channel) = std::move(prepared.channel_categories);
    set_search_index(std::move(prepared.search_index));
    search_index_outdated_ = false;
    // A repeat asked for the former catalogue is dropped, but rebuilding_ is left alone: a job
    // still running clears it when it ends.
    rebuild_again_ = false;
}

void SecondaryIndexes::schedule_rebuild()
{
    if (rebuilding_) {
        rebuild_again_ = true;
        return;
    }
    rebuilding_ = true;
    const Catalog& catalog = context_.state.catalog();
    const std::uint64_t generation = context_.state.generation();
    // The flag is cleared as the pass begins, so a card reclassified during the pass raises it
    // again for the next one. While it is down, the index in place is reused.
    auto index = std::exchange(search_index_outdated_, false) ? std::make_shared<DeferredSearchIndex>(catalog)
                                                              : search_index_;
    rebuilds_.start(
        fmt::format("secondary-indexes:{}", generation),
        [catalog, index = std::move(index)] {
            const BulkAllocation bulk;
            // Has the deferred index built within the job, before take puts it in place.
            static_cast<void>(index->get());
            return Rebuilt{category_variants(build_content_category_options(catalog.movies)),
                           category_variants(build_content_category_options(catalog.series)), index};
        },
        [this, generation](Rebuilt rebuilt) { take(std::move(rebuilt), generation); },
        [this](const std::exception_ptr&) { finish_rebuild(); });
}

bool SecondaryIndexes::card_reclassified(ItemKind kind)
{
    const Catalog& catalog = context_.state.catalog();
    const bool small = catalog.total_items() < BACKGROUND_WORK_SIZE;
    if (small) {
        categories_of(kind) = category_variants(build_content_category_options(catalog.list(kind)));
        set_search_index(std::make_shared<DeferredSearchIndex>(catalog));
    }
    // A rebuild under way works from the card as it was.
    if (!small || rebuilding_) {
        // Needed for a small catalogue too while a rebuild runs: that job would put its older
        // index over the one just set, and only a further pass with a new index corrects it.
        search_index_outdated_ = true;
        schedule_rebuild();
    }
    return small;
}

void SecondaryIndexes::take(Rebuilt rebuilt, std::uint64_t generation)
{
    if (generation != context_.state.generation()) {
        context_.jobs.dispose(std::move(rebuilt));
        // Still needed for a stale result, as a rebuild asked for the new catalogue may be waiting
        // on the flag.
        finish_rebuild();
        return;
    }
    categories_of(ItemKind::Movie) = std::move(rebuilt.movie_categories);
    categories_of(ItemKind::Series) = std::move(rebuilt.series_categories);
    set_search_index(std::move(rebuilt.search_index));
    finish_rebuild();
    context_.announce(Change::Categories);
}

// Ends each rebuild, whether taken, stale or failed. Were it skipped, rebuilding_ would stay set
// and later requests would start nothing. Three requests during one run lead to one more run.
void SecondaryIndexes::finish_rebuild()
{
    rebuilding_ = false;
    if (std::exchange(rebuild_again_, false)) {
        schedule_rebuild();
    }
}

QVariantList& SecondaryIndexes::categories_of(ItemKind kind)
{
    return categories_[static_cast<std::size_t>(kind)];
}

void SecondaryIndexes::set_search_index(std::shared_ptr<const DeferredSearchIndex> index)
{
    if (auto former = std::exchange(search_index_, std::move(index))) {
        context_.jobs.dispose(std::move(former));
    }
    // Grows even if a rebuild hands back the index it reused, so search results cached before then
    // are no longer matched.
    ++search_revision_;
}

} // namespace vesko
