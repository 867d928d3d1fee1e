#pragma once

/// The search as the user types: one query runs at a time, and only the latest one's answer is shown.

#include "vesko_play/controllers/catalog/catalog_context.h"
#include "vesko_play/controllers/catalog/secondary_indexes.h"
#include "vesko_play/services/browsing/catalog_search.h"
#include "vesko_play/support/lru_cache.h"

#include <QVariant>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vesko {

class SearchResults {
public:
    SearchResults(const CatalogContext& context, const SecondaryIndexes& indexes);
    ~SearchResults();
    SearchResults(const SearchResults&) = delete;
    SearchResults& operator=(const SearchResults&) = delete;

    const ShownCards& cards() const { return cards_; }
    QVariantList rows() const;
    /// All matches, those beyond the rows too.
    int total() const { return total_; }
    bool loading() const { return pending_.has_value(); }

    /// A blank query clears the results.
    void search(std::string_view query);

    /// For a new catalogue; neither announces anything. The second keeps the rows, and runs a query that was
    /// awaited again.
    void reset();
    void carry_over(const Catalog& former);

    /// For a card that may no longer be found, or found elsewhere.
    void forget_recent_results() { recent_results_.clear(); }
    /// For a title found adult, which no search finds. False when it was not on show.
    bool hide_found_adult(Position title);

private:
    /// The search index that answered, and the query in search form.
    using Key = std::pair<std::uint64_t, std::string>;

    struct Request {
        std::uint64_t serial;
        std::string query;
        BackgroundWorker job;
    };

    Key key_of(std::string_view query) const;
    void start(std::string query);
    void abandon_pending();
    bool awaits(std::uint64_t serial) const { return pending_ && pending_->serial == serial; }
    void show(const SearchResult& result);

    const CatalogContext& context_;
    const SecondaryIndexes& indexes_;
    LruCache<Key, SearchResult> recent_results_;
    ShownCards cards_;
    int total_ = 0;
    std::optional<Request> pending_;
    std::uint64_t serial_ = 0;
    SerialJobQueue searches_;
};

} // namespace vesko
