/*
 * Keeps the cards of one paged grid and fetches further pages through background jobs. A request
 * is answered at once when its category is locked or its page was cut recently; otherwise start()
 * queues a job, whose answer passes through receive() to show(). The serial tells the latest
 * request from those it replaced, and the order revision tells whether cards may have moved since
 * a page was cut. The run records which pages, in which revision, the cards on show come from, and
 * so decides whether the next append cuts one page or brings the whole run up to date.
 */
#include "vesko_play/controllers/catalog/catalog_grid.h"

#include "vesko_play/services/catalog/adult_content.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace vesko {
namespace {

// Counted for each grid; a page that has been pushed out costs a job again.
constexpr std::size_t RECENT_PAGES = 32;

/// The page after the one of `query`, with the default for whatever that left empty.
PageQuery following(const PageQuery& query)
{
    PageQuery next;
    // The clamp comes before the addition so that the highest int cannot overflow: it stays as it
    // is, while page -3 counts as 0 and gives 1.
    next.page = std::clamp(query.page, 0, std::numeric_limits<int>::max() - 1) + 1;
    next.page_size = query.page_size;
    for (const auto word : {&CatalogView::category, &CatalogView::status, &CatalogView::ordering}) {
        if (!(query.view.*word).empty()) {
            next.view.*word = query.view.*word;
        }
    }
    return next;
}

// The text by which append() knows a title again. It is a view, not a copy, so it must not outlive
// the record.
std::string_view merge_identity(const CatalogItem& item)
{
    return identity_of(item).or_else(item.title);
}

} // namespace

CatalogGrid::CatalogGrid(const CatalogContext& context, ItemKind kind)
    : context_(context), kind_(kind), recent_pages_(RECENT_PAGES)
{
    // A new ordering or category then takes a frame or so, not a sort of the whole list.
    sorting_ahead_.setSingleShot(true);
    QObject::connect(&sorting_ahead_, &QTimer::timeout, context.owner, [this] {
        // The job holds its own pointer to the cache, so adopt() may swap pages_ meanwhile. It has
        // nothing to deliver: the sorted lists stay in the cache for later pages.
        context_.jobs.start(
            "sort-ahead", [pages = pages_] { pages->sort_ahead(); }, [] {});
    });
}

void CatalogGrid::request(PageQuery query, PagePlacement placement)
{
    // Even a request answered at once must end the earlier wait, or a late answer would replace
    // what it shows.
    pending_.reset();
    if (!adult_unlocked_ && is_adult_category(query.view.category)) {
        show(std::move(query), {}, PagePlacement::Replace, order_);
    } else if (const auto page = catches_up(query, placement) ? std::nullopt : recent_pages_.find(query)) {
        // A query that catches up never comes here: a stored page is a single cut and could not
        // correct the other pages on show.
        show(std::move(query), *page, placement, order_);
    } else {
        start(std::move(query), placement);
        context_.announce(Change::PageLoading);
    }
}

void CatalogGrid::load_more()
{
    // A grid at its end may show a title that has left it, in the place of one that has come in.
    const bool behind = run_ && run_->order != order_;
    // Nothing is asked during a wait, because shown_query_ still names the former page and the
    // same next one would be requested again.
    if (!loading() && (std::cmp_less(cards_.size(), total_) || behind)) {
        request(following(shown_query_), PagePlacement::Append);
    }
}

void CatalogGrid::set_adult_unlocked(bool unlocked)
{
    if (std::exchange(adult_unlocked_, unlocked) == unlocked) {
        return;
    }
    // Unlocking only empties this store and asks for nothing, so an adult category shown empty
    // stays empty until a page is requested.
    recent_pages_.clear();
    if (!unlocked) {
        hide_adult_content();
    }
}

void CatalogGrid::open(PreparedSection& section)
{
    adopt(std::move(section.pages));
    pending_.reset();
    shown_query_ = {};
    // The prepared page must be page 0 of the default query, to match the reset shown_query_;
    // load_more() then goes on with page 1.
    run_ = Run{0, 0, order_};
    cards_ = cards_at(kind_, section.first_page.items);
    total_ = static_cast<int>(section.first_page.total);
}

void CatalogGrid::carry_over(PreparedSection& section, const Catalog& former)
{
    adopt(std::move(section.pages));
    for (ShownCard& card : cards_) {
        card.carry_over(former, context_.state);
    }
    // Marks the cards on show as cut from an older order, so the next load_more() catches up.
    ++order_;
    if (pending_) {
        // Its answer would name positions of the former catalogue.
        start(pending_->query, pending_->placement);
    }
}

void CatalogGrid::invalidate_order()
{
    pages_->invalidate(context_.state.catalog().list(kind_));
    // A page being awaited is not asked again; receive() sees from its older revision that it was
    // cut before this change.
    ++order_;
    recent_pages_.clear();
    sort_ahead_soon();
}

void CatalogGrid::sort_ahead_soon()
{
    constexpr int SOONER = 10;
    const auto delay = context_.dependencies.follow_up_delay / SOONER;
    // What follows a publication keeps its while.
    if (!sorting_ahead_.isActive() || sorting_ahead_.remainingTimeAsDuration() < delay) {
        // With a follow-up delay of 1500 ms this waits 150 ms. A second change 50 ms later finds
        // 100 ms left and starts the 150 ms anew; a timer with 1200 ms left is not touched.
        sorting_ahead_.start(delay);
    }
}

void CatalogGrid::adopt(std::shared_ptr<CatalogPageCache> pages)
{
    // Jobs still running on the former cache keep it alive through their own pointers.
    context_.jobs.dispose(std::exchange(pages_, std::move(pages)));
    recent_pages_.clear();
    sort_ahead_later();
}

bool CatalogGrid::continues_run(const PageQuery& query, PagePlacement placement) const
{
    // The page size must match because it sets where pages begin. With page 3 shown last, page 4
    // goes on from it, while page 5 would leave a gap.
    return placement == PagePlacement::Append && run_ && query.view == shown_query_.view
           && query.page_size == shown_query_.page_size && query.page <= shown_query_.page + 1;
}

void CatalogGrid::start(PageQuery query, PagePlacement placement)
{
    const std::uint64_t serial = ++serial_;
    const bool catching_up = catches_up(query, placement);
    pending_ = Request{serial, query, placement, order_, catching_up};
    std::vector<ItemIndex> shown;
    if (catching_up) {
        shown.reserve(cards_.size());
        for (const ShownCard& card : cards_) {
            if (const std::optional<Position> position = card.position()) {
                // A card without a position has no index to give the job; drop() takes it off when
                // the answer comes.
                shown.push_back(position->index);
            }
        }
    }
    context_.jobs.start(
        fmt::format("page:{}:{}:{}", context_.state.generation(),
                    kind_ == ItemKind::Series ? "series" : "movies", serial),
        [pages = pages_, query = std::move(query), catching_up, first = run_ ? run_->first_page : 0,
         last = run_ ? run_->last_page : 0, shown = std::move(shown)] {
            if (!catching_up) {
                return CaughtUpPages{.pages = pages->page(query.page, query.page_size, query.view)};
            }
            // The range covers the run and the requested page: a run of 0 to 2 with page 3 gives 0
            // to 3, and with page 1 it stays 0 to 2.
            return pages->catch_up(first, std::max(query.page, last), query.page_size, query.view, shown);
        },
        [this, serial](const CaughtUpPages& answer) { receive(serial, answer); },
        [this, serial](const std::exception_ptr&) {
            // The failure of a replaced request must not end the wait for the newer one. Otherwise
            // the cards and shown_query_ stay, so load_more() can ask for the same page again.
            if (awaits(serial)) {
                pending_.reset();
                context_.announce(Change::PageLoading);
            }
        });
}

void CatalogGrid::receive(std::uint64_t serial, const CaughtUpPages& answer)
{
    // This also turns away answers cut from a former catalogue, since open() clears the wait and
    // carry_over() starts it under a new serial.
    if (!awaits(serial)) {
        return;
    }
    Request answered = *std::exchange(pending_, std::nullopt);
    if (answered.catches_up) {
        drop(answer.gone);
    }
    if (answered.order == order_) {
        if (!answered.catches_up) {
            // A catch-up answer is not stored, because it spans the run and depends on the cards
            // that were on show.
            recent_pages_.store(answered.query, answer.pages);
        }
        show(std::move(answered.query), answer.pages, answered.placement, answered.order);
        return;
    }
    // Cut before a card moved, it is shown as the cards on show are, but not given again as the current
    // order; a title found adult since leaves it as it left them.
    CatalogPage admitted = answer.pages;
    const ItemList& items = context_.state.catalog().list(kind_);
    const bool adult = is_adult_category(answered.query.view.category);
    // The total falls by the number of titles removed but stops at zero, as an unsigned count
    // would wrap.
    admitted.total -= std::min(admitted.total, std::erase_if(admitted.items, [&](ItemIndex index) {
                                   return items.facts(index).adult != adult;
                               }));
    // The older revision goes into the run, so the next load_more() still catches up.
    show(std::move(answered.query), admitted, answered.placement, answered.order);
}

bool CatalogGrid::hide_found_adult(Position title)
{
    if (title.kind != kind_ || is_adult_category(shown_query_.view.category)) {
        return false;
    }
    // Nothing is announced here; the result tells the caller whether the cards changed.
    const std::size_t dropped = remove_cards(cards_, title);
    total_ = std::max(0, total_ - static_cast<int>(dropped));
    return dropped > 0;
}

void CatalogGrid::show(PageQuery query, const CatalogPage& page, PagePlacement placement, std::uint64_t order)
{
    const int cut = static_cast<int>(page.page);
    if (placement == PagePlacement::Replace) {
        run_ = Run{cut, cut, order};
    } else if (continues_run(query, placement)) {
        run_ = Run{run_->first_page, std::max(run_->last_page, cut), order};
    } else {
        // Cards of another query, or pages with a gap between them, cannot be brought up to date
        // as one range.
        run_.reset();
    }
    if (placement == PagePlacement::Append) {
        append(page);
    } else {
        cards_ = cards_at(kind_, page.items);
    }
    total_ = static_cast<int>(page.total);
    // Set only now, because continues_run() above compares with the former query.
    shown_query_ = std::move(query);
    context_.announce(Change::Pages);
    context_.announce(Change::PageLoading);
}

/// The order may have changed since the earlier pages were cut, so a card can come a second time.
void CatalogGrid::append(const CatalogPage& page)
{
    const Catalog& catalog = context_.state.catalog();
    std::unordered_set<std::string_view> shown(cards_.size() + page.items.size());
    for (const ShownCard& card : cards_) {
        shown.insert(merge_identity(*card.record(catalog)));
    }
    for (const ItemIndex index : page.items) {
        const Position position{kind_, index};
        const std::string_view identity = merge_identity(catalog.item(position));
        // Titles with neither identity nor name are all kept, since they would otherwise pass for
        // one. With A, B and C on show, a page of C and D adds only D.
        if (identity.empty() || shown.insert(identity).second) {
            cards_.emplace_back(position);
        }
    }
}

void CatalogGrid::drop(const std::vector<ItemIndex>& gone)
{
    const std::unordered_set<ItemIndex> leaving(gone.begin(), gone.end());
    // The total is left alone, as show() follows and sets it.
    std::erase_if(cards_, [&](const ShownCard& card) {
        const std::optional<Position> position = card.position();
        return !position || leaving.contains(position->index);
    });
}

void CatalogGrid::hide_adult_content()
{
    const Catalog& catalog = context_.state.catalog();
    const auto is_adult = [&](const ShownCard& card) { return card.record(catalog)->is_adult.value(); };
    if (pending_ && is_adult_category(pending_->query.view.category)) {
        // Relies on the lock being set already: request() then gives the empty grid and ends the
        // wait.
        request(pending_->query, PagePlacement::Replace);
    } else if (is_adult_category(shown_query_.view.category)) {
        // A page awaited for another category is still awaited after this.
        show(shown_query_, {}, PagePlacement::Replace, order_);
    } else {
        // Those of an earlier query, to which this one was appended.
        context_.announce_if(std::erase_if(cards_, is_adult) > 0, Change::Pages);
    }
}

} // namespace vesko
