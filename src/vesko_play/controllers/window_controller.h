#pragma once

/// Keeps the main window on the monitor where it is being used.

#include <QList>
#include <QObject>

class QRect;
class QScreen;

namespace vesko {

/// The screen that holds the largest part of `rect`, the first of equals; null when none holds any.
QScreen* screen_for_window(const QRect& rect, const QList<QScreen*>& screens);

/// Every slot ignores a target that is not a window.
class WindowController : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void fit_initial_window(QObject* target);
    void maximize_on_current_screen(QObject* target);
    int current_screen_top(QObject* target);
};

} // namespace vesko
