/*
 * Sends Qt's own warnings through the program's logging into a file and counts them there. The log
 * file is set up before the messages are routed to it, and both are undone before the file is
 * read.
 */
#include "testing/temp_dir.h"

#include "vesko_play/startup.h"
#include "vesko_play/support/app_logging.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/log.h"

#include <QUdpSocket>

#include <gmock/gmock.h>

namespace vesko {
namespace {

// Goes on one character after each find, so overlapping matches count too: "aa" is found twice in
// "aaa".
std::size_t count_of(std::string_view text, std::string_view part)
{
    std::size_t count = 0;
    for (auto found = text.find(part); found != std::string_view::npos; found = text.find(part, found + 1)) {
        ++count;
    }
    return count;
}

/// A socket used in the wrong state has Qt warn at every call, and a loop makes millions of them.
TEST(QtMessages, OneAboutASocketReachesTheLogOnceAndEveryOtherEachTime)
{
    const test::TempDir folder;
    configure_application_logging(folder / "log");
    route_qt_messages();
    // Never bound, so each of the two calls in the loop makes Qt warn.
    QUdpSocket unbound;
    for (int call = 0; call < 1000; ++call) {
        static_cast<void>(unbound.hasPendingDatagrams());
        static_cast<void>(unbound.pendingDatagramSize());
    }
    for (int warning = 0; warning < 3; ++warning) {
        qWarning("QML Image: Cannot open: cover.jpg");
    }
    // The handler and the log file belong to the whole process. They are given up here, before the
    // temporary folder goes, so that later messages don't go to a file in it.
    qInstallMessageHandler(nullptr);
    detach_log_file(APP_LOGGER_NAME);

    const std::string log = files::try_read(folder / "log").value_or("");
    // Two different texts about the same socket must each appear once, so the first may not
    // silence the second.
    EXPECT_EQ(count_of(log, "QUdpSocket::hasPendingDatagrams() called on a QUdpSocket when not in "
                            "QUdpSocket::BoundState"),
              1)
        << log;
    EXPECT_EQ(count_of(log, "QUdpSocket::pendingDatagramSize() called on a QUdpSocket when not in "
                            "QUdpSocket::BoundState"),
              1)
        << log;
    // The line break in the text sought makes sure that the message ends there, with nothing
    // added.
    EXPECT_EQ(count_of(log, "QML Image: Cannot open: cover.jpg\n"), 3) << log;
}

} // namespace
} // namespace vesko
