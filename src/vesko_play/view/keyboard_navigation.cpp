#include "vesko_play/view/keyboard_navigation.h"

#include "vesko_play/view/focus_search.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickWindow>

#include <algorithm>
#include <utility>

namespace vesko {
namespace {

/// The share of a viewport kept free around the focus, so that headings and the next row show.
constexpr double REVEAL_MARGIN = 0.18;

/// The `Flickable` properties of one direction.
struct Axis {
    const char* position;
    const char* origin;
    const char* content_length;
    const char* start_margin;
    const char* end_margin;
};

constexpr Axis HORIZONTAL{"contentX", "originX", "contentWidth", "leftMargin", "rightMargin"};
constexpr Axis VERTICAL{"contentY", "originY", "contentHeight", "topMargin", "bottomMargin"};

bool is_arrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

/// Scrolls as little as shows the stretch from `start` to `end`, which are measured from the viewport's edge.
void reveal_along(QQuickItem& flickable, const Axis& axis, double viewport, double start, double end)
{
    const auto value = [&flickable](const char* name) { return flickable.property(name).toDouble(); };
    const double first = value(axis.origin) - value(axis.start_margin);
    const double last = value(axis.origin) + value(axis.content_length) + value(axis.end_margin) - viewport;
    if (last <= first) {
        return;
    }
    const double position = value(axis.position);
    const double margin = std::clamp((viewport - (end - start)) / 2, 0.0, viewport * REVEAL_MARGIN);
    double wanted =
        std::min(std::max(position, position + end + margin - viewport), position + start - margin);
    if (position + end + margin - viewport <= first) {
        wanted = first; // It fits on the first screenful, which is then shown whole.
    }
    flickable.setProperty(axis.position, std::clamp(wanted, first, last));
}

/// Whether the focus sits in a text that shows it by its cursor, and where Tab and the arrows must act at
/// once.
bool takes_text(const QQuickItem& item)
{
    return item.flags().testFlag(QQuickItem::ItemAcceptsInputMethod);
}

/// Lays out at once what waits to be laid out when the window is next polished. A view may make and drop
/// delegates as it does.
void polish_below(QQuickItem& item)
{
    item.ensurePolished();
    const QList<QQuickItem*> items = item.childItems();
    const QList<QPointer<QQuickItem>> children(items.begin(), items.end());
    for (const QPointer<QQuickItem>& child : children) {
        if (child) {
            polish_below(*child);
        }
    }
}

/// Scrolls the outermost views under `item` back to their start, rows within them left as they are.
void rewind_pages(QQuickItem& item)
{
    for (QQuickItem* child : item.childItems()) {
        if (is_flickable(*child)) {
            for (const Axis& axis : {HORIZONTAL, VERTICAL}) {
                child->setProperty(axis.position, child->property(axis.origin).toDouble()
                                                      - child->property(axis.start_margin).toDouble());
            }
        } else {
            rewind_pages(*child);
        }
    }
}

void reveal(QQuickItem* focus)
{
    // A row that has just appeared or gone above is placed only when the window is next polished: until then
    // the item would be revealed where it was.
    const QPointer<QQuickItem> item(focus);
    QList<QPointer<QQuickItem>> ancestors;
    for (QQuickItem* ancestor = focus->parentItem(); ancestor != nullptr; ancestor = ancestor->parentItem()) {
        ancestors.prepend(ancestor);
    }
    for (const QPointer<QQuickItem>& ancestor : std::as_const(ancestors)) {
        if (ancestor) {
            ancestor->ensurePolished();
        }
    }
    if (!item) {
        return;
    }
    for (QQuickItem* ancestor = item->parentItem(); ancestor != nullptr; ancestor = ancestor->parentItem()) {
        if (is_flickable(*ancestor)) {
            const QRectF rect = item->mapRectToItem(ancestor, {0, 0, item->width(), item->height()});
            reveal_along(*ancestor, HORIZONTAL, ancestor->width(), rect.left(), rect.right());
            reveal_along(*ancestor, VERTICAL, ancestor->height(), rect.top(), rect.bottom());
        }
    }
}

} // namespace

KeyboardNavigation::KeyboardNavigation(QObject* parent) : QObject(parent)
{
    qGuiApp->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::focusObjectChanged, this,
            [this](QObject* focus) { watch(qobject_cast<QQuickItem*>(focus)); });
    // Queued: scrolling creates and destroys delegates, which must not happen in the middle of a focus
    // change.
    connect(
        qGuiApp, &QGuiApplication::focusObjectChanged, this,
        [this] {
            auto* item = qobject_cast<QQuickItem*>(QGuiApplication::focusObject());
            if (active_ && item != nullptr && item->activeFocusOnTab()) {
                reveal(item);
            }
        },
        Qt::QueuedConnection);
}

bool KeyboardNavigation::move(QQuickItem* area, int key)
{
    if (!is_arrow(key) || area == nullptr || area->window() == nullptr) {
        return false;
    }
    QQuickItem* next =
        find_focus_neighbour(*area, area->window()->activeFocusItem(), static_cast<Qt::Key>(key));
    if (next != nullptr) {
        set_active(true);
        next->forceActiveFocus(Qt::TabFocusReason);
    }
    return next != nullptr;
}

bool KeyboardNavigation::focus_near(QQuickItem* item, QRectF place)
{
    QQuickItem* page = item != nullptr ? item->parentItem() : nullptr;
    while (page != nullptr && !is_flickable(*page)) {
        page = page->parentItem();
    }
    if (page == nullptr) {
        return false;
    }
    polish_below(*page);
    QQuickItem* next = find_focus_near(*page, place);
    if (next != nullptr) {
        next->forceActiveFocus(Qt::TabFocusReason);
    }
    return next != nullptr;
}

bool KeyboardNavigation::focus_first(QQuickItem* area)
{
    if (area == nullptr || area->window() == nullptr) {
        return false;
    }
    const QQuickItem* focus = area->window()->activeFocusItem();
    if (focus != nullptr && focus->activeFocusOnTab() && (focus == area || area->isAncestorOf(focus))) {
        return true;
    }
    polish_below(*area);
    // With nothing to start from, the search answers the first control on show.
    QQuickItem* first = find_focus_neighbour(*area, nullptr, Qt::Key_Down);
    if (first != nullptr) {
        first->forceActiveFocus(Qt::TabFocusReason);
    }
    return first != nullptr;
}

void KeyboardNavigation::start_over(QQuickItem* page)
{
    if (page == nullptr) {
        return;
    }
    rewind_pages(*page);
    if (QQuickItem* held = page->scopedFocusItem()) {
        held->setFocus(false);
    }
}

void KeyboardNavigation::keep_tab_order(QQuickItem* view)
{
    auto* content = view != nullptr ? view->property("contentItem").value<QQuickItem*>() : nullptr;
    if (content == nullptr) {
        return;
    }
    // Queued: the view places a delegate only after it has made it.
    connect(
        content, &QQuickItem::childrenChanged, view,
        [content] {
            QList<QQuickItem*> delegates = content->childItems();
            std::ranges::stable_sort(delegates, [](const QQuickItem* first, const QQuickItem* second) {
                return std::pair(first->y(), first->x()) < std::pair(second->y(), second->x());
            });
            // Item by item: QList's own comparison passes a null pointer to memcmp for an empty list.
            if (!std::ranges::equal(delegates, content->childItems())) {
                for (qsizetype index = 1; index < delegates.size(); ++index) {
                    delegates[index]->stackAfter(delegates[index - 1]);
                }
            }
        },
        Qt::QueuedConnection);
}

void KeyboardNavigation::enter_at_held_focus(QQuickItem* scope)
{
    if (scope != nullptr) {
        held_entries_.removeAll(nullptr);
        held_entries_.append(scope);
    }
}

QQuickItem* KeyboardNavigation::tab_entry(QQuickItem& focus, bool forward) const
{
    QQuickItem* next = focus.nextItemInFocusChain(forward);
    for (const QPointer<QQuickItem>& scope : held_entries_) {
        if (scope && next != nullptr && (scope == next || scope->isAncestorOf(next)) && scope != &focus
            && !scope->isAncestorOf(&focus)) {
            QQuickItem* held = scope;
            while (held->flags().testFlag(QQuickItem::ItemIsFocusScope)
                   && held->scopedFocusItem() != nullptr) {
                held = held->scopedFocusItem();
            }
            return held != scope && held->isVisible() && held->activeFocusOnTab() ? held : nullptr;
        }
    }
    return nullptr;
}

void KeyboardNavigation::watch(QQuickItem* focus)
{
    disconnect(hiding_);
    if (focus != nullptr && focus->activeFocusOnTab()) {
        hiding_ = connect(focus, &QQuickItem::visibleChanged, this, [this, focus] {
            if (!focus->isVisible()) {
                replace_hidden(focus);
            }
        });
    }
}

void KeyboardNavigation::replace_hidden(QQuickItem* focus)
{
    // What hid: the control, or the part of the page that holds it. A page that hides whole, as a section
    // that another replaces, gives the focus away itself, and so does a view that lets a delegate go.
    QQuickItem* hidden = focus;
    while (hidden->parentItem() != nullptr && !hidden->parentItem()->isVisible()) {
        hidden = hidden->parentItem();
    }
    const QQuickItem* holder = hidden->parentItem();
    if (holder == nullptr
        || (holder->parentItem() != nullptr && is_flickable(*holder->parentItem())
            && holder == holder->parentItem()->property("contentItem").value<QQuickItem*>())) {
        return;
    }
    // Where it stood, before what stays moves up into its place.
    const QRectF place = focus->mapRectToScene({0, 0, focus->width(), focus->height()});
    QMetaObject::invokeMethod(
        this,
        [this, item = QPointer<QQuickItem>(focus), hidden = QPointer<QQuickItem>(hidden), place] {
            if (item && hidden && !item->isVisible() && item->window() != nullptr
                && item->window()->activeFocusItem() == item) {
                focus_near(hidden, place);
            }
        },
        Qt::QueuedConnection);
}

bool KeyboardNavigation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (is_arrow(key) || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // Where the focus is not drawn yet, as on a control given it when a screen opened or by a click,
            // the first move shows it: it would otherwise leave the control that the user has never seen it
            // on.
            auto* window = qobject_cast<QQuickWindow*>(watched);
            QQuickItem* focus = window != nullptr ? window->activeFocusItem() : nullptr;
            const bool unseen =
                !active_ && focus != nullptr && focus->activeFocusOnTab() && !takes_text(*focus);
            set_active(true);
            if (unseen) {
                reveal(focus);
                return true;
            }
            const auto modifiers = static_cast<QKeyEvent*>(event)->modifiers();
            const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
            if (tab && focus != nullptr && !modifiers.testAnyFlags(Qt::ControlModifier | Qt::AltModifier)) {
                const bool forward = key == Qt::Key_Tab && !modifiers.testFlag(Qt::ShiftModifier);
                if (QQuickItem* entry = tab_entry(*focus, forward)) {
                    entry->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                    return true;
                }
            }
        }
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel) {
        set_active(false);
    }
    return false;
}

void KeyboardNavigation::set_active(bool active)
{
    if (std::exchange(active_, active) != active) {
        Q_EMIT activeChanged();
    }
}

} // namespace vesko
