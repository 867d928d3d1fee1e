#include "journeys/driver.h"

#include "testing/paths.h"

#include "vesko_play/startup.h"
#include "vesko_play/view/focus_search.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace vesko::test {
namespace {

/// The smallest that the program allows, since every pixel is drawn by software.
constexpr QSize WINDOW_SIZE(900, 540);
constexpr int MOST_FOCUS_MOVES = 30;

/// `root` and the visible items below it. Delegates have no QObject parent, so `findChild` would miss them.
QList<QQuickItem*> items_on_show(QQuickItem* root)
{
    QList<QQuickItem*> items;
    if (root != nullptr && root->isVisible()) {
        items.append(root);
        for (QQuickItem* child : root->childItems()) {
            items.append(items_on_show(child));
        }
    }
    return items;
}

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
    values.removeAll(QString());
    values.removeDuplicates();
    return values.join(" | ");
}

} // namespace

Driver::Driver(platform::UserFolders folders) : folders_(std::move(folders)) {}

void Driver::start()
{
    const auto locations = platform::Locations::beside(binary_dir());
    static std::once_flag configured;
    std::call_once(configured, [&locations] { configurar_aplicacao(*qGuiApp, locations); });

    window_ = qobject_cast<QQuickWindow*>(application_.emplace(locations, folders_).load_interface());
    if (window_ == nullptr) {
        throw std::runtime_error("The interface did not load.");
    }
    window_->resize(WINDOW_SIZE);
    window_->requestActivate(); // there is no window manager to do it
    await_that("the window", [this] {
        return window_->isExposed() && window_->isActive() && window_->contentItem()->size() == WINDOW_SIZE;
    });
}

void Driver::quit()
{
    if (window_ != nullptr) {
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
    QPointF point;
    await_that(path + " to take a click", [&] {
        if (!shows(path)) {
            return false;
        }
        screenshot(); // drawing settles the layouts, and nothing moves again before the click
        const QQuickItem* item = find(path);
        if (item == nullptr || !item->isEnabled()) {
            return false;
        }
        point = item->mapToScene({(item->width() - 1) * across, item->height() / 2});
        return scroll_towards(*item, point);
    });
    return point.toPoint();
}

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
        QTest::sendKeyEvent(QTest::Click, window_, static_cast<Qt::Key>(letter.toUpper().unicode()), letter,
                            {});
    }
}

void Driver::fill(const QString& path, const QString& text)
{
    click(path);
    await_focus(path);
    press(Qt::Key_A, Qt::ControlModifier);
    type(text);
}

void Driver::press_until_focus(Qt::Key key, const QString& path)
{
    await(path);
    for (int moves = 0; moves < MOST_FOCUS_MOVES && !has_focus(path); ++moves) {
        screenshot(); // the arrows go by where things are drawn
        press(key);
    }
    await_focus(path);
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

void Driver::await_text(const QString& path, const QString& words) const
{
    await_that(QString("\"%1\" in %2").arg(words, path),
               [&] { return values_on_show(find(path), "text").contains(words); });
}

void Driver::await_that(const QString& expectation, const std::function<bool()>& condition) const
{
    if (!wait_until(condition)) {
        QQuickItem* const root = window_->contentItem();
        throw std::runtime_error(
            QString("Waited in vain for %1.\nItems: %2\nTexts: %3")
                .arg(expectation, values_on_show(root, "objectName"), values_on_show(root, "text"))
                .toStdString());
    }
}

QVariant Driver::playback(const char* property) const
{
    return window_->findChild<QObject*>("playback")->property(property);
}

QImage Driver::screenshot() const
{
    return window_->grabWindow();
}

QQuickItem* Driver::find(const QString& path) const
{
    return find_below(window_->contentItem(), path.split('/', Qt::SkipEmptyParts));
}

bool Driver::has_focus(const QString& path) const
{
    const QQuickItem* item = find(path);
    const QQuickItem* focus = window_->activeFocusItem();
    return item != nullptr && focus != nullptr && (item == focus || item->isAncestorOf(focus));
}

} // namespace vesko::test
