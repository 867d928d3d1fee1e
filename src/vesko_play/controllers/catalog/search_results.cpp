/*
 * Answers the typed query from a cache of recent results, or else with a background search over
 * the catalogue and the search index, and turns the answer into cards. A new query withdraws the
 * pending request, and a late answer is shown only if its serial is still the awaited one. Cached
 * answers are keyed by the index revision too, so those drawn before an index was replaced no
 * longer match.
 */
#include "vesko_play/controllers/catalog/search_results.h"

#include "vesko_play/services/catalog/search_text.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

namespace vesko {
namespace {

constexpr std::size_t RECENT_RESULTS = 16;

} // namespace

SearchResults::SearchResults(const CatalogContext& context, const SecondaryIndexes& indexes)
    : context_(context), indexes_(indexes), recent_results_(RECENT_RESULTS), searches_(context.owner)
{}

SearchResults::~SearchResults()
{
    abandon_pending();
}

QVariantList SearchResults::rows() const
{
    return context_.presenter.draw(cards_, presented_item);
}

void SearchResults::search(std::string_view query)
{
    query = text::trim(query);
    abandon_pending();
    if (query.empty()) {
        show({});
    } else if (const auto result = recent_results_.find(key_of(query))) {
        show(*result);
    } else {
        start(std::string(query));
        // Tells the views that loading has begun. The announcement is made here and not in start,
        // because carry_over starts a search too and must stay silent.
        context_.announce(Change::Search);
    }
}

void SearchResults::reset()
{
    abandon_pending();
    recent_results_.clear();
    cards_.clear();
    total_ = 0;
}

void SearchResults::carry_over(const Catalog& former)
{
    recent_results_.clear();
    for (ShownCard& card : cards_) {
        card.carry_over(former, context_.state);
    }
    if (pending_) {
        // Its answer would name positions of the former catalogue.
        std::string query = std::move(pending_->query);
        // The query is moved out first, since this destroys the request that held it.
        abandon_pending();
        start(std::move(query));
    }
}

SearchResults::Key SearchResults::key_of(std::string_view query) const
{
    return {indexes_.search_revision(), normalize_search_text(query)};
}

void SearchResults::start(std::string query)
{
    const std::uint64_t serial = ++serial_;
    BackgroundWorker job = searches_.start(
        fmt::format("search:{}:{}", context_.state.generation(), serial),
        [query, catalog = context_.state.catalog(), index = indexes_.search_index()] {
            return search_catalog(query, catalog, index->get());
        },
        [this, serial, key = key_of(query)](const SearchResult& result) {
            // The key was made when the search began, with the revision of the index that it
            // searches. An answer that outlives its index is therefore not filed under the newer
            // revision.
            if (awaits(serial)) {
                recent_results_.store(key, result);
                show(result);
            }
        },
        [this, serial](const std::exception_ptr&) {
            if (awaits(serial)) {
                show({});
            }
        });
    pending_ = Request{serial, std::move(query), std::move(job)};
}

void SearchResults::abandon_pending()
{
    if (pending_) {
        pending_->job.withdraw();
        pending_.reset();
    }
}

bool SearchResults::hide_found_adult(Position title)
{
    const std::size_t dropped = remove_cards(cards_, title);
    // The total also counts matches beyond the rows, so it is lowered by the cards dropped and not
    // set to the number left.
    total_ = std::max(0, total_ - static_cast<int>(dropped));
    return dropped > 0;
}

void SearchResults::show(const SearchResult& result)
{
    pending_.reset();
    // Made from the catalogue as it was when the search began, it may hold a title found adult since.
    const Catalog& catalog = context_.state.catalog();
    std::vector<Position> items = result.items;
    // Cached results are stored unfiltered and pass through here on each hit, so a title found
    // adult after the search was cached is dropped as well.
    const std::size_t found_adult =
        std::erase_if(items, [&](Position item) { return catalog.list(item.kind).facts(item.index).adult; });
    cards_ = cards_at(items);
    // With a total of 40 and 2 adult titles among the items, 38 is shown. The min keeps the
    // unsigned subtraction from wrapping below zero.
    total_ = static_cast<int>(result.total - std::min(result.total, found_adult));
    context_.announce(Change::Search);
}

} // namespace vesko
