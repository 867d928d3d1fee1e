#include "vesko_play/controllers/window_controller.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace vesko {
namespace {

constexpr QSize SMALLEST_WORK_AREA(320, 240);
constexpr QSize MINIMUM_SIZE(900, 540);
constexpr QSize INITIAL_SIZE(1280, 760);

QScreen* best_screen(const QWindow& window)
{
    QScreen* const screen = screen_for_window(window.frameGeometry(), QGuiApplication::screens());
    return screen != nullptr ? screen : window.screen();
}

} // namespace

QScreen* screen_for_window(const QRect& rect, const QList<QScreen*>& screens)
{
    QScreen* best = nullptr;
    qint64 best_area = 0;
    for (QScreen* const screen : screens) {
        const QRect shared = rect.intersected(screen->geometry());
        const qint64 area = qint64{shared.width()} * shared.height();
        if (area > best_area) {
            best = screen;
            best_area = area;
        }
    }
    return best;
}

void WindowController::fit_initial_window(QObject* target)
{
    auto* const window = qobject_cast<QWindow*>(target);
    if (window == nullptr || window->screen() == nullptr) {
        return;
    }
    const QSize available = window->screen()->availableSize();
    if (available.width() < SMALLEST_WORK_AREA.width() || available.height() < SMALLEST_WORK_AREA.height()) {
        return;
    }
    window->setMinimumSize(MINIMUM_SIZE.boundedTo(available));
    window->resize(INITIAL_SIZE.boundedTo(available));
}

void WindowController::maximize_on_current_screen(QObject* target)
{
    auto* const window = qobject_cast<QWindow*>(target);
    if (window == nullptr) {
        return;
    }
    if (QScreen* const screen = best_screen(*window); screen != nullptr && screen != window->screen()) {
        window->setScreen(screen);
    }
    window->showMaximized();
}

int WindowController::current_screen_top(QObject* target)
{
    const auto* const window = qobject_cast<QWindow*>(target);
    const QScreen* const screen = window != nullptr ? best_screen(*window) : nullptr;
    return screen != nullptr ? screen->geometry().top() : 0;
}

} // namespace vesko
