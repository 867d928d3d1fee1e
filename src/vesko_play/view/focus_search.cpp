#include "vesko_play/view/focus_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace vesko {
namespace {

/// Neighbours may overlap by this much, as a card enlarged by the focus does.
constexpr double SLACK = 12;

/// A step along the arrow costs this many sideways, so that no row is skipped for a better aligned one.
constexpr double ALONG_WEIGHT = 40;

QRectF scene_rect(const QQuickItem& item)
{
    return item.mapRectToScene({0, 0, item.width(), item.height()});
}

double overlap(double first_start, double first_end, double second_start, double second_end)
{
    return std::min(first_end, second_end) - std::max(first_start, second_start);
}

bool share_a_line(const QRectF& first, const QRectF& second)
{
    return overlap(first.top(), first.bottom(), second.top(), second.bottom()) > SLACK;
}

bool side_by_side(const QRectF& first, const QRectF& second)
{
    return share_a_line(first, second)
           && overlap(first.left(), first.right(), second.left(), second.right()) <= SLACK;
}

/// The tab stops under `item`, less those scrolled out of `viewport`.
void collect_stops(QQuickItem& item, std::optional<QRectF> viewport, QList<QQuickItem*>& stops)
{
    if (!item.isVisible() || !item.isEnabled()) {
        return;
    }
    if (item.activeFocusOnTab()) {
        if (!viewport || viewport->intersects(scene_rect(item))) {
            stops.append(&item);
        }
        return;
    }
    if (is_flickable(item)) {
        // A row that is itself out of sight can still be entered: only what it hides is left out.
        const QRectF shown = scene_rect(item).adjusted(SLACK, 0, -SLACK, 0);
        viewport = viewport ? *viewport & shown : shown;
    }
    for (QQuickItem* child : item.childItems()) {
        collect_stops(*child, viewport, stops);
    }
}

/// How far `to` is from `from`; nothing when it does not lie in the arrow's direction.
std::optional<double> distance(const QRectF& from, const QRectF& to, Qt::Key arrow)
{
    const bool sideways = arrow == Qt::Key_Left || arrow == Qt::Key_Right;
    const double along = arrow == Qt::Key_Left    ? from.left() - to.right()
                         : arrow == Qt::Key_Right ? to.left() - from.right()
                         : arrow == Qt::Key_Up    ? from.top() - to.bottom()
                                                  : to.top() - from.bottom();
    if (along < -SLACK) {
        return std::nullopt;
    }
    const double across = sideways ? to.center().y() - from.center().y() : to.left() - from.left();
    return along * ALONG_WEIGHT + std::abs(across);
}

/// The control that a pane had the focus on when the focus left it, if it is still on show there. A pane such
/// as a list of categories keeps it as the focus of its scope.
QQuickItem* left_in(QQuickItem& pane, QQuickItem& stop, const QList<QQuickItem*>& stops)
{
    QQuickItem* scope = nullptr;
    for (QQuickItem* item = &stop; item != pane.parentItem(); item = item->parentItem()) {
        if (item->flags().testFlag(QQuickItem::ItemIsFocusScope)) {
            scope = item;
        }
    }
    QQuickItem* left = scope;
    while (left != nullptr && left->flags().testFlag(QQuickItem::ItemIsFocusScope)
           && left->scopedFocusItem()) {
        left = left->scopedFocusItem();
    }
    return left != scope && stops.contains(left) ? left : nullptr;
}

/// The best stop among the siblings of `branch`, which holds the focused control at `from`. A pane beside it
/// is entered where the focus left it, else at its nearest stop.
QQuickItem* nearest_beside(const QQuickItem& branch, const QRectF& from, Qt::Key arrow)
{
    const bool sideways = arrow == Qt::Key_Left || arrow == Qt::Key_Right;
    QQuickItem* nearest = nullptr;
    QQuickItem* nearest_pane = nullptr;
    QList<QQuickItem*> pane_stops;
    double shortest = std::numeric_limits<double>::infinity();
    for (QQuickItem* sibling : branch.parentItem()->childItems()) {
        const bool other_pane = side_by_side(scene_rect(branch), scene_rect(*sibling));
        if (sibling == &branch || (other_pane && !sideways)) {
            continue;
        }
        QList<QQuickItem*> stops;
        collect_stops(*sibling, std::nullopt, stops);
        for (QQuickItem* stop : std::as_const(stops)) {
            const QRectF to = scene_rect(*stop);
            const std::optional<double> length = distance(from, to, arrow);
            if (length && *length < shortest && (!sideways || other_pane || share_a_line(from, to))) {
                shortest = *length;
                nearest = stop;
                nearest_pane = other_pane ? sibling : nullptr;
                pane_stops = stops;
            }
        }
    }
    if (nearest_pane != nullptr) {
        if (QQuickItem* left = left_in(*nearest_pane, *nearest, pane_stops)) {
            return left;
        }
    }
    return nearest;
}

QQuickItem* first_on_show(QQuickItem& area)
{
    QList<QQuickItem*> stops;
    const QRectF shown = scene_rect(area);
    collect_stops(area, shown, stops);
    // One whose top is scrolled out, as under a bar that stays at the top, is read after those whose top
    // shows.
    const auto first = std::ranges::min_element(stops, {}, [&shown](const QQuickItem* stop) {
        const QRectF rect = scene_rect(*stop);
        return std::pair(rect.top() < shown.top() - SLACK, rect.top() * ALONG_WEIGHT + rect.left());
    });
    return first == stops.end() ? nullptr : *first;
}

} // namespace

QQuickItem* find_focus_neighbour(QQuickItem& area, QQuickItem* from, Qt::Key arrow)
{
    if (from == nullptr || !area.isAncestorOf(from)) {
        return first_on_show(area);
    }
    const bool on_a_control = from->activeFocusOnTab();
    for (QQuickItem* branch = from; branch != &area; branch = branch->parentItem()) {
        QQuickItem* found =
            on_a_control ? nearest_beside(*branch, scene_rect(*from), arrow) : first_on_show(*branch);
        if (found != nullptr) {
            return found;
        }
    }
    return on_a_control ? nullptr : first_on_show(area);
}

QQuickItem* find_focus_near(QQuickItem& area, const QRectF& place)
{
    QList<QQuickItem*> stops;
    collect_stops(area, scene_rect(area), stops);
    const auto nearest = std::ranges::min_element(stops, {}, [&place](const QQuickItem* stop) {
        const QRectF rect = scene_rect(*stop);
        const double rows_between = std::max({0.0, rect.top() - place.bottom(), place.top() - rect.bottom()});
        return rows_between * ALONG_WEIGHT + std::abs(rect.left() - place.left());
    });
    return nearest == stops.end() ? nullptr : *nearest;
}

bool is_flickable(const QQuickItem& item)
{
    return item.inherits("QQuickFlickable");
}

} // namespace vesko
