/*
 * Loads the application in the test process and sends mouse, wheel and key events to its window.
 * Actions find their item by a path of object names, looked up anew in the visible tree at each
 * try, since views make and drop delegates as they scroll. Waits end in await_that, which throws
 * with a dump of the scene when its condition never holds. Several steps draw a frame first,
 * because positions are only reliable once layouts have settled. start() has to come before any
 * step that uses the window, and quit() clears it again.
 */
#include "journeys/driver.h"

#include "testing/paths.h"

#include "vesko_play/startup.h"
#include "vesko_play/view/focus_search.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace vesko::test {
namespace {

using namespace std::string_view_literals;

/// The smallest that the program allows, since every pixel is drawn by software.
constexpr QSize WINDOW_SIZE(900, 540);
// Bounds the key presses, so that a focus going round in circles ends in a failed wait with the
// names it passed, not in an endless loop.
constexpr int MOST_FOCUS_MOVES = 30;

/// `root` and the visible items below it. Delegates have no QObject parent, so `findChild` would miss them.
QList<QQuickItem*> items_on_show(QQuickItem* root)
{
    // Parents come before their children. A null or hidden root gives an empty list, so the result
    // of a failed lookup can be passed in directly.
    QList<QQuickItem*> items;
    if (root != nullptr && root->isVisible()) {
        items.append(root);
        for (QQuickItem* child : root->childItems()) {
            items.append(items_on_show(child));
        }
    }
    return items;
}

// Each name may lie at any depth below the one before it. When an item matches the first name but
// lacks the rest, the search goes on to the next match: for "a/b" with two items named "a", of
// which only the second holds "b", the first try gives null and the second succeeds.
QQuickItem* find_below(QQuickItem* root, const QStringList& names)
{
    if (names.isEmpty()) {
        return root;
    }
    for (QQuickItem* item : items_on_show(root)) {
        if (item->objectName() == names.first()) {
            if (QQuickItem* found = find_below(item, names.mid(1))) {
                return found;
            }
        }
    }
    return nullptr;
}

QString values_on_show(QQuickItem* root, const char* property)
{
    QStringList values;
    for (const QQuickItem* item : items_on_show(root)) {
        values.append(item->property(property).toString());
    }
    // An item without the property yields a null string, which equals an empty one, so both kinds
    // are dropped here.
    values.removeAll(QString());
    values.removeDuplicates();
    return values.join(" | ");
}

/// Whether a list or grid view scrolls from side to side.
bool scrolls_across(const QQuickItem& view)
{
    // The direction is read by name through the meta-object: a list calls it `orientation`, a grid
    // `flow`. A grid that flows from top to bottom fills its columns first and therefore scrolls
    // sideways.
    const QMetaObject& type = *view.metaObject();
    for (const char* name : {"orientation", "flow"}) {
        const QMetaProperty property = type.property(type.indexOfProperty(name));
        if (property.isValid() && property.isEnumType()) {
            const char* key = property.enumerator().valueToKey(property.read(&view).toInt());
            return key != nullptr && (key == "Horizontal"sv || key == "FlowTopToBottom"sv);
        }
    }
    return false;
}

/// The item of `view` that holds `item`: a delegate, the header or the footer.
const QQuickItem* held_by(const QQuickItem& view, const QQuickItem& item)
{
    // Climbs until the parent is the view's content item. The result is null if the climb passes
    // the root without meeting it.
    const auto* content = view.property("contentItem").value<QQuickItem*>();
    const QQuickItem* held = &item;
    while (held != nullptr && held->parentItem() != content) {
        held = held->parentItem();
    }
    return held;
}

/// Whether each list or grid view above `item` draws it at `point`, in the scene. A view makes some delegates
/// ahead, out of sight, and places them only as they come into it: until then they take no click, and another
/// delegate may be drawn where they seem to lie.
bool drawn_at(const QQuickItem& item, QPointF point)
{
    for (QQuickItem* view = item.parentItem(); view != nullptr; view = view->parentItem()) {
        // This property tells list and grid views from other ancestors, which are skipped. Headers
        // and footers are skipped too, since `itemAt` finds delegates only.
        const QVariant margin_before = view->property("displayMarginBeginning");
        const QQuickItem* held = margin_before.isValid() ? held_by(*view, item) : nullptr;
        if (held == nullptr || held == view->property("headerItem").value<QQuickItem*>()
            || held == view->property("footerItem").value<QQuickItem*>()) {
            continue;
        }
        const bool across = scrolls_across(*view);
        const QPointF local = view->mapFromScene(point);
        const double along = across ? local.x() : local.y();
        const double length = across ? view->width() : view->height();
        // The display margins widen the stretch in which delegates are drawn: a view 600 long with
        // margins of 40 reaches from -40 to 640.
        const bool in_reach = along >= -margin_before.toDouble()
                              && along <= length + view->property("displayMarginEnd").toDouble();
        // `itemAt` takes coordinates of the content, which moves as the view scrolls, unlike those
        // of the view used above. If no delegate lies there, `placed` stays null and differs from
        // `held`.
        const QPointF inside = view->property("contentItem").value<QQuickItem*>()->mapFromScene(point);
        QQuickItem* placed = nullptr;
        QMetaObject::invokeMethod(view, "itemAt", Q_RETURN_ARG(QQuickItem*, placed), Q_ARG(qreal, inside.x()),
                                  Q_ARG(qreal, inside.y()));
        if (!in_reach || placed != held) {
            return false;
        }
    }
    return true;
}

} // namespace

Driver::Driver(platform::UserFolders folders) : folders_(std::move(folders)) {}

void Driver::start()
{
    const auto locations = platform::Locations::beside(binary_dir());
    static std::once_flag configured;
    // The application object outlives each driver, so it is set up once per process, while every
    // start builds a new `Application` on this driver's folders.
    std::call_once(configured, [&locations] { configurar_aplicacao(*qGuiApp, locations); });

    window_ = qobject_cast<QQuickWindow*>(application_.emplace(locations, folders_).load_interface());
    if (window_ == nullptr) {
        throw std::runtime_error("The interface did not load.");
    }
    window_->requestActivate(); // there is no window manager to do it
    resize(WINDOW_SIZE);
}

void Driver::resize(QSize size)
{
    window_->resize(size);
    // A resize only takes effect as events are handled. Waiting for the content item's size, not
    // just the window's, keeps later steps from measuring the old layout.
    await_that("the window", [this, size] {
        return window_->isExposed() && window_->isActive() && window_->contentItem()->size() == size;
    });
}

void Driver::quit()
{
    if (window_ != nullptr) {
        // The pointer is cleared before the application goes, so it cannot dangle. A second call
        // finds nothing left to do.
        std::exchange(window_, nullptr)->close();
    }
    application_.reset();
}

void Driver::restart()
{
    quit();
    start();
}

void Driver::click(const QString& path, double across)
{
    QTest::mouseClick(window_, Qt::LeftButton, {}, reach(path, across));
}

void Driver::point_at(const QString& path)
{
    QTest::mouseMove(window_, reach(path, 0.5));
}

QPoint Driver::reach(const QString& path, double across)
{
    // Written anew by each try of the condition below; the try that succeeds leaves the point to
    // use.
    QPointF point;
    await_that(path + " to take a click", [&] {
        if (!shows(path)) {
            return false;
        }
        screenshot(); // drawing settles the layouts, and nothing moves again before the click
        // Looked up after the drawing, which may have replaced or hidden the item.
        const QQuickItem* item = find(path);
        if (item == nullptr || !item->isEnabled()) {
            return false;
        }
        // One pixel is taken off the width so that the right edge still hits the item: at a width
        // of 200, `across` of 0, 0.5 and 1 gives 0, 99.5 and 199.
        point = item->mapToScene({(item->width() - 1) * across, item->height() / 2});
        return scroll_towards(*item, point) && drawn_at(*item, point);
    });
    return point.toPoint();
}

// Turns the wheel by one notch at most per call and then returns false, so that reach() measures
// again before the next. The innermost scrolling ancestor goes first. Only height counts: for a
// page from 100 to 500, a point at 700 is past 499 and below the middle, so the turn is negative
// and scrolls down.
bool Driver::scroll_towards(const QQuickItem& item, QPointF point)
{
    for (const QQuickItem* page = item.parentItem(); page != nullptr; page = page->parentItem()) {
        const QRectF shown = page->mapRectToScene({0, 0, page->width(), page->height()});
        if (is_flickable(*page) && (point.y() < shown.top() + 1 || point.y() > shown.bottom() - 1)) {
            const QPoint turn(0,
                              QWheelEvent::DefaultDeltasPerStep * (point.y() < shown.center().y() ? 1 : -1));
            QWheelEvent wheel(shown.center(), window_->mapToGlobal(shown.center()), {}, turn, {}, {},
                              Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(window_, &wheel);
            return false;
        }
    }
    return true;
}

void Driver::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window_, key, modifiers);
}

void Driver::type(const QString& text)
{
    for (const QChar letter : text) {
        // Key codes of letters are those of their capitals, so "a" is sent as the key A, while the
        // text of the event keeps the letter as given.
        QTest::sendKeyEvent(QTest::Click, window_, static_cast<Qt::Key>(letter.toUpper().unicode()), letter,
                            {});
    }
}

void Driver::fill(const QString& path, const QString& text)
{
    click(path);
    await_focus(path);
    // Selects what the field holds, so that the first letter typed replaces it. With an empty
    // `text` nothing is typed and the old content stays.
    press(Qt::Key_A, Qt::ControlModifier);
    type(text);
}

QStringList Driver::press_until_focus(Qt::Key key, const QString& path)
{
    await(path);
    QStringList passed;
    // If the focus is already inside the item, no key is pressed and the list comes back empty.
    for (int moves = 0; moves < MOST_FOCUS_MOVES && !has_focus(path); ++moves) {
        screenshot(); // the arrows go by where things are drawn
        press(key);
        if (const QQuickItem* focus = window_->activeFocusItem()) {
            passed.append(focus->objectName());
        }
    }
    // Also catches a focus that arrives a little after the last key press.
    await_that(QString("the focus in %1, past %2").arg(path, passed.join(", ")),
               [&] { return has_focus(path); });
    return passed;
}

bool Driver::shows(const QString& path) const
{
    return find(path) != nullptr;
}

void Driver::await(const QString& path) const
{
    await_that(path, [&] { return shows(path); });
}

void Driver::await_gone(const QString& path) const
{
    await_that(path + " to go away", [&] { return !shows(path); });
}

void Driver::await_focus(const QString& path) const
{
    await_that("the focus in " + path, [&] { return has_focus(path); });
}

void Driver::await_focus_shown(const QString& path) const
{
    await_that("the focus shown in " + path, [&] { return has_focus(path) && shows_focus(); });
}

void Driver::await_text(const QString& path, const QString& words) const
{
    // While the item is not on show, its joined text is empty and the wait goes on.
    await_that(QString("\"%1\" in %2").arg(words, path),
               [&] { return values_on_show(find(path), "text").contains(words); });
}

void Driver::await_that(const QString& expectation, const std::function<bool()>& condition) const
{
    if (!wait_until(condition)) {
        QQuickItem* const root = window_->contentItem();
        QStringList focus;
        // Climbs from the focused item to the root, putting each name in front, so that the
        // message reads from the outside in, like a path.
        for (const QQuickItem* item = window_->activeFocusItem(); item != nullptr;
             item = item->parentItem()) {
            focus.prepend(item->objectName());
        }
        focus.removeAll(QString());
        throw std::runtime_error(QString("Waited in vain for %1.\nItems: %2\nTexts: %3\nFocus: %4")
                                     .arg(expectation, values_on_show(root, "objectName"),
                                          values_on_show(root, "text"), focus.join('/'))
                                     .toStdString());
    }
}

QVariant Driver::playback(const char* property) const
{
    // Searched among the window's QObject descendants, not the visible items. Nothing is waited
    // for here, so the object has to exist already.
    return window_->findChild<QObject*>("playback")->property(property);
}

Driver::Texts Driver::texts(const QString& path, const QString& name) const
{
    Texts texts;
    for (const QQuickItem* item : items_on_show(find(path))) {
        if (item->objectName() == name) {
            const QString text = item->property("text").toString();
            texts.shown.append(text);
            // An item without this property counts as not cut. Repeated texts are kept, unlike in
            // values_on_show().
            if (item->property("truncated").toBool()) {
                texts.cut.append(text);
            }
        }
    }
    return texts;
}

bool Driver::shows_whole(const QString& path) const
{
    const QQuickItem* item = find(path);
    if (item == nullptr || item->property("truncated").toBool()) {
        return false;
    }
    const QRectF place = item->mapRectToScene({0, 0, item->width(), item->height()});
    for (const QQuickItem* holder = item->parentItem(); holder != nullptr; holder = holder->parentItem()) {
        // An ancestor that does not clip lets its children draw beyond its bounds, so only
        // clipping ones can hide a part. The content item counts even without clipping, as nothing
        // shows beyond the window.
        if ((holder->clip() || holder == window_->contentItem())
            && !holder->mapRectToScene({0, 0, holder->width(), holder->height()}).contains(place)) {
            return false;
        }
    }
    return true;
}

QStringList Driver::lines(const QString& path) const
{
    const QQuickItem* item = find(path);
    if (item == nullptr) {
        throw std::runtime_error(path.toStdString() + " is not on show.");
    }
    const QString text = item->property("text").toString();
    // As a text item lays out a text that wraps.
    QTextLayout layout(text, item->property("font").value<QFont>());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how many characters the line takes, so it has to be set before the
        // line's extent is read and the next line is created.
        line.setLineWidth(item->width());
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

bool Driver::has_every_glyph(const QString& path) const
{
    const QQuickItem* item = find(path);
    const QFontMetricsF metrics(item->property("font").value<QFont>());
    const QString text = item->property("text").toString();
    // Goes by code points, so that a character stored as a surrogate pair is looked up as one.
    return std::ranges::all_of(text.toUcs4(), [&](char32_t letter) { return metrics.inFontUcs4(letter); });
}

QRectF Driver::place(const QString& path) const
{
    const QQuickItem* item = find(path);
    return item == nullptr ? QRectF() : item->mapRectToScene({0, 0, item->width(), item->height()});
}

bool Driver::full_screen() const
{
    return window_->visibility() == QWindow::FullScreen;
}

QImage Driver::screenshot() const
{
    // Grabbing lays out and renders a frame first, which is why other steps call this and drop the
    // image.
    return window_->grabWindow();
}

QQuickItem* Driver::find(const QString& path) const
{
    // Skipping empty parts turns the empty path into no names at all, for which find_below()
    // returns the content item itself.
    return find_below(window_->contentItem(), path.split('/', Qt::SkipEmptyParts));
}

bool Driver::has_focus(const QString& path) const
{
    const QQuickItem* item = find(path);
    const QQuickItem* focus = window_->activeFocusItem();
    // A container counts as focused when anything inside it is, so "navRail" matches while one of
    // its sections has the focus.
    return item != nullptr && focus != nullptr && (item == focus || item->isAncestorOf(focus));
}

bool Driver::shows_focus() const
{
    QQuickItem* focus = window_->activeFocusItem();
    // With no focused item the list is empty and `ringed` is false, so the method returns before
    // `focus` is used.
    const bool ringed = std::ranges::any_of(items_on_show(focus), [](const QQuickItem* item) {
        return item->objectName() == "focusRing" && item->property("shown").toBool();
    });
    if (!ringed) {
        return false;
    }
    screenshot(); // what is seen is what has been laid out and drawn
    const QPointF middle = focus->mapToScene({focus->width() / 2, focus->height() / 2});
    for (const QQuickItem* view = focus->parentItem(); view != nullptr; view = view->parentItem()) {
        // Only the middle has to be inside each scrolling view, so an item partly scrolled out can
        // still pass. The window itself is checked last.
        if (is_flickable(*view)
            && !view->mapRectToScene({0, 0, view->width(), view->height()}).contains(middle)) {
            return false;
        }
    }
    return window_->contentItem()->mapRectToScene(window_->contentItem()->boundingRect()).contains(middle);
}

} // namespace vesko::test
