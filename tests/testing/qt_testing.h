#pragma once

/// Waiting on the event loop, and readable Qt values in failure messages. For QT and DISPLAY tests.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QString>
#include <QThread>
#include <QVariant>

#include <chrono>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) // NOLINT(readability-identifier-naming)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QVariant& value, std::ostream* out) // NOLINT(readability-identifier-naming)
{
    *out << QDebug::toString(value).toStdString();
}

namespace vesko::test {

/// Runs the event loop until `condition` holds. The limit only bounds a failing test.
template <typename Condition>
[[nodiscard]] bool wait_until(Condition condition, std::chrono::seconds limit = std::chrono::seconds(60))
{
    const QDeadlineTimer deadline(limit);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

} // namespace vesko::test
