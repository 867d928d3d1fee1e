/*
 * Checks window sizes and screen lookup against the 800 by 800 off-screen display.
 */
#include "vesko_play/controllers/window_controller.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace vesko {
namespace {

TEST(WindowController, FitsTheWindowIntoASmallScreenAndIgnoresOtherTargets)
{
    QScreen* const screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->availableSize(), QSize(800, 800)); // the off-screen platform's
    WindowController controller;
    QWindow window;

    controller.fit_initial_window(&window);
    EXPECT_EQ(window.minimumSize(), QSize(800, 540));
    EXPECT_EQ(window.size(), QSize(800, 760));

    // The controller is an object but no window, so this call must do nothing.
    controller.maximize_on_current_screen(&controller);
    EXPECT_EQ(controller.current_screen_top(nullptr), 0);
    // The screen spans columns 0 to 799: a window at 799 still overlaps it by one column, one at
    // 800 by none.
    EXPECT_EQ(screen_for_window(QRect(799, 0, 50, 50), {screen}), screen);
    EXPECT_EQ(screen_for_window(QRect(800, 0, 50, 50), {screen}), nullptr);
}

} // namespace
} // namespace vesko
