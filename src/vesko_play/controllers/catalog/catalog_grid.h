#pragma once

/// The paged grid of films, or of series. Pages are filtered and ordered in the background.

#include "vesko_play/controllers/catalog/catalog_context.h"
#include "vesko_play/controllers/catalog/prepared_catalog.h"
#include "vesko_play/support/lru_cache.h"

#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vesko {

struct PageQuery {
    int page = 0;
    int page_size = DEFAULT_PAGE_SIZE;
    CatalogView view;

    friend bool operator==(const PageQuery&, const PageQuery&) = default;
};

enum class PagePlacement : std::uint8_t { Replace, Append };

/// Only the answer to the latest request is shown; until it comes, the former cards stay.
class CatalogGrid {
public:
    CatalogGrid(const CatalogContext& context, ItemKind kind);

    const ShownCards& cards() const { return cards_; }
    /// Over all pages of the query on show.
    int total() const { return total_; }
    bool loading() const { return pending_.has_value(); }
    bool adult_unlocked() const { return adult_unlocked_; }

    /// An adult category gives an empty grid while adult content is locked.
    void request(PageQuery query, PagePlacement placement);
    /// Appends the page after the last one shown. Should a card have moved since the pages on show were cut,
    /// it also brings them up to the new order: the titles that came into them are appended too, and those
    /// that have left the query are taken off; the other cards stay where they are.
    void load_more();
    void set_adult_unlocked(bool unlocked);

    /// For a new catalogue; neither announces anything. The first shows its first page, the second keeps the
    /// user's place, and asks again for a page that was awaited.
    void open(PreparedSection& section);
    void carry_over(PreparedSection& section, const Catalog& former);

    /// For a card that may have changed its place in some view. The cards on show stay where they are.
    void invalidate_order();
    /// For a title found adult: it leaves the cards on show, unless they are of an adult category. False when
    /// none was on show.
    bool hide_found_adult(Position title);

private:
    struct Request {
        std::uint64_t serial;
        PageQuery query;
        PagePlacement placement;
        std::uint64_t order; ///< The order's revision that the page is cut from.
        bool catches_up;     ///< Brings the pages on show up to that order, rather than cutting one page.
    };

    /// The pages of the query on show that the cards were cut from, all in one order.
    struct Run {
        int first_page;
        int last_page;
        std::uint64_t order; ///< Its revision.
    };

    void adopt(std::shared_ptr<CatalogPageCache> pages);
    /// Once the list has been left alone for a while: the sorts must not slow what follows a publication.
    void sort_ahead_later() { sorting_ahead_.start(context_.dependencies.follow_up_delay); }
    /// Sooner after a card replaced, whose first new view would otherwise fold the versions of the whole list
    /// on its own; a burst of replacements still leads to one.
    void sort_ahead_soon();
    /// Whether `query` goes on from the pages on show.
    bool continues_run(const PageQuery& query, PagePlacement placement) const;
    /// Whether `query` goes on from pages on show that a card may have left, or moved into, since they were
    /// cut.
    bool catches_up(const PageQuery& query, PagePlacement placement) const
    {
        return continues_run(query, placement) && run_->order != order_;
    }
    void start(PageQuery query, PagePlacement placement);
    bool awaits(std::uint64_t serial) const { return pending_ && pending_->serial == serial; }
    void receive(std::uint64_t serial, const CaughtUpPages& answer);
    /// `order` is the revision of the order that `page` was cut from.
    void show(PageQuery query, const CatalogPage& page, PagePlacement placement, std::uint64_t order);
    /// Takes off the cards of titles that have left the query on show, or the catalogue.
    void drop(const std::vector<ItemIndex>& gone);
    void append(const CatalogPage& page);
    void hide_adult_content();

    const CatalogContext& context_;
    ItemKind kind_;
    std::shared_ptr<CatalogPageCache> pages_ = std::make_shared<CatalogPageCache>(ItemList());
    LruCache<PageQuery, CatalogPage> recent_pages_;
    ShownCards cards_;
    int total_ = 0;
    PageQuery shown_query_;
    std::optional<Run> run_; ///< None when the cards on show mix queries.
    std::optional<Request> pending_;
    std::uint64_t serial_ = 0;
    std::uint64_t order_ = 0; ///< Grows with each card that may have changed its place.
    bool adult_unlocked_ = false;
    QTimer sorting_ahead_;
};

/// The two grids.
struct CatalogGrids {
    explicit CatalogGrids(const CatalogContext& context)
        : movies(context, ItemKind::Movie), series(context, ItemKind::Series)
    {}

    CatalogGrid& of(ItemKind kind) { return kind == ItemKind::Series ? series : movies; }
    const CatalogGrid& of(ItemKind kind) const { return kind == ItemKind::Series ? series : movies; }

    CatalogGrid movies;
    CatalogGrid series;
};

} // namespace vesko
