#include "testing/isolation.h"

#include <QGuiApplication>
#include <QThreadPool>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    const vesko::test::TempDir home;
    vesko::test::isolate_process(home);
    testing::InitGoogleMock(&argc, argv);

    // Only tools/with-display offers a display: no test opens a window on the developer's desktop.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsSet("VESKO_TEST_DISPLAY") ? "xcb" : "offscreen");
    const QGuiApplication application(argc, argv);
    const int result = RUN_ALL_TESTS();
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
