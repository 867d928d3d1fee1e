/*
 * Checks what `BackgroundWorker` reports of work done on a pool: results and errors reach handlers
 * on the context's thread, and withdrawn work or work whose context is gone reports nothing.
 */
#include "testing/qt_testing.h"

#include "vesko_play/controllers/background_worker.h"
#include "vesko_play/services/errors.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <latch>

namespace vesko {
namespace {

TEST(BackgroundWorker, BringsResultsAndTypedErrorsBackToTheGuiThread)
{
    QThreadPool pool;
    QObject context;
    QThread* worked_on = nullptr;
    std::optional<std::string> message;

    BackgroundWorker::start(pool, &context, "thread", &QThread::currentThread, [&](QThread* thread) {
        EXPECT_EQ(QThread::currentThread(), context.thread());
        worked_on = thread;
    });
    BackgroundWorker::start(
        pool, &context, "failing", [] { throw AuthenticationError("Recusado."); }, [] { FAIL(); },
        [&](const std::exception_ptr& error) { message = message_of<CatalogError>(error); });

    ASSERT_TRUE(test::wait_until([&] { return worked_on != nullptr && message; }));
    EXPECT_NE(worked_on, context.thread());
    EXPECT_EQ(message, "Recusado.");
}

TEST(BackgroundWorker, ReportsNothingWhenWithdrawnOrOrphaned)
{
    QThreadPool pool;
    // With a single thread, the orphan holds up the pool at the gate, so "queued" cannot have
    // started when it is withdrawn.
    pool.setMaxThreadCount(1);
    QObject context;
    auto doomed = std::make_unique<QObject>();
    std::latch gate(1);
    bool last_done = false;

    BackgroundWorker::start(
        pool, doomed.get(), "orphan", [&] { gate.wait(); }, [] { FAIL(); });
    auto queued = BackgroundWorker::start(
        pool, &context, "queued", [] { FAIL(); }, [] { FAIL(); });
    auto last = BackgroundWorker::start(
        pool, &context, "last", [] {}, [&] { last_done = true; });
    EXPECT_TRUE(queued.withdraw());
    // The context goes while its work is still waiting, so the work ends with nobody to report to.
    doomed.reset();
    gate.count_down();

    // "last" runs after the orphan on the same thread, so its result shows that the orphan's work
    // is over.
    ASSERT_TRUE(test::wait_until([&] { return last_done; }));
    // Work already reported can no longer be withdrawn.
    EXPECT_FALSE(last.withdraw());
}

} // namespace
} // namespace vesko
