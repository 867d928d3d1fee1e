#pragma once

/// Runs the whole program and uses its window as a person would: by looking, clicking and typing.

#include "testing/qt_testing.h"

#include "vesko_play/application.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class QQuickItem;
class QQuickWindow;

namespace vesko::test {

/// A path such as "favoritesShelf/card:Maré Alta" names an item on show by `objectName`, inside those named
/// before it; the empty path is the whole window. Every step waits for what it needs and throws
/// `std::runtime_error` when that never comes, which ends the test.
class Driver {
public:
    explicit Driver(platform::UserFolders folders);

    void start();
    /// Closes the window and takes the program apart, without another turn of the event loop.
    void quit();
    void restart();
    /// The window starts at the smallest size that the program allows: every pixel is drawn by software.
    void resize(QSize size);

    /// Scrolls to the item if need be. `across` goes from 0, its left edge, to 1.
    void click(const QString& path, double across = 0.5);
    /// Moves the pointer over the middle of the item, scrolling to it if need be.
    void point_at(const QString& path);
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void type(const QString& text);
    void fill(const QString& path, const QString& text);
    /// Presses `key` until the focus is inside the item, and returns the names of the items that took the
    /// focus on the way, the last one included.
    QStringList press_until_focus(Qt::Key key, const QString& path);

    bool shows(const QString& path) const;
    void await(const QString& path) const;
    void await_gone(const QString& path) const;
    void await_focus(const QString& path) const;
    /// Until the focus is inside the item, and the item that has it draws its focus ring where it can be
    /// seen: its middle is inside every view that scrolls it.
    void await_focus_shown(const QString& path) const;
    /// Until the item, or one inside it, has a text that holds `words`.
    void await_text(const QString& path, const QString& words) const;
    void await_that(const QString& expectation, const std::function<bool()>& condition) const;

    /// The texts of the items named `name` inside the item, and those of them that are cut short.
    struct Texts {
        QStringList shown;
        QStringList cut;
    };
    Texts texts(const QString& path, const QString& name) const;
    /// Whether the text of the item is on show whole: not cut short, nor hidden in part by the edge of the
    /// window or of anything that it lies in and that clips what it holds.
    bool shows_whole(const QString& path) const;
    /// The text of the item in the lines that it takes in its width and its font.
    QStringList lines(const QString& path) const;
    /// Whether the font of the item has every character of its text, which none other then stands in for.
    bool has_every_glyph(const QString& path) const;
    /// Where the item lies in the window; empty while it is not on show.
    QRectF place(const QString& path) const;

    /// A property of the player's `PlaybackSession`.
    QVariant playback(const char* property) const;
    /// As the program asked for it: there is no window manager to make the window fill the screen.
    bool full_screen() const;
    QImage screenshot() const;

private:
    QQuickItem* find(const QString& path) const;
    bool has_focus(const QString& path) const;
    bool shows_focus() const;
    /// Where to click or point on the item, once it is on show, scrolled to and drawn there.
    QPoint reach(const QString& path, double across);
    /// Turns the wheel towards a point of the item; true when none was needed.
    bool scroll_towards(const QQuickItem& item, QPointF point);

    platform::UserFolders folders_;
    std::optional<Application> application_;
    QQuickWindow* window_ = nullptr;
};

} // namespace vesko::test
