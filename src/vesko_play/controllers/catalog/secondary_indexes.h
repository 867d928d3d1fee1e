#pragma once

/// The category lists and the search index, which derive from the whole catalogue and are rebuilt behind it.

#include "vesko_play/controllers/catalog/catalog_context.h"
#include "vesko_play/controllers/catalog/prepared_catalog.h"

#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vesko {

class SecondaryIndexes {
public:
    explicit SecondaryIndexes(const CatalogContext& context);

    const QVariantList& categories(ItemKind kind) const;
    const std::shared_ptr<const DeferredSearchIndex>& search_index() const { return search_index_; }
    /// Grows whenever another search index is put in place.
    std::uint64_t search_revision() const { return search_revision_; }

    void open(PreparedIndexes prepared);

    /// Rebuilds in the background and then announces the categories. However many calls come while a rebuild
    /// runs, one more follows it. A search that is already building the deferred index shares that build.
    void schedule_rebuild();

    /// For a card whose genres or adult flag changed. A small catalogue is rebuilt at once: then the result
    /// is true, and the caller announces the categories.
    [[nodiscard]] bool card_reclassified(ItemKind kind);

private:
    struct Rebuilt {
        QVariantList movie_categories;
        QVariantList series_categories;
        std::shared_ptr<const DeferredSearchIndex> search_index;
    };

    void take(Rebuilt rebuilt, std::uint64_t generation);
    void finish_rebuild();
    QVariantList& categories_of(ItemKind kind);
    void set_search_index(std::shared_ptr<const DeferredSearchIndex> index);

    const CatalogContext& context_;
    std::array<QVariantList, ITEM_KINDS.size()> categories_;
    std::shared_ptr<const DeferredSearchIndex> search_index_;
    std::uint64_t search_revision_ = 0;
    bool search_index_outdated_ = false;
    bool rebuilding_ = false;
    bool rebuild_again_ = false;
    SerialJobQueue rebuilds_;
};

} // namespace vesko
