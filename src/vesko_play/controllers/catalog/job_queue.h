#pragma once

/// A thread pool whose jobs report to one controller.

#include "vesko_play/controllers/background_worker.h"

#include <QRunnable>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>

namespace vesko {

class JobQueue {
public:
    /// No handler runs once `owner` is gone.
    JobQueue(QThreadPool& pool, QObject* owner) : pool_(pool), owner_(owner) {}

    /// See BackgroundWorker::start.
    template <typename Operation, typename SuccessHandler>
    BackgroundWorker start(std::string task_id, Operation operation, SuccessHandler succeeded,
                           BackgroundWorker::FailureHandler failed = {}) const
    {
        return BackgroundWorker::start(pool_, owner_, std::move(task_id), std::move(operation),
                                       std::move(succeeded), std::move(failed));
    }

    /// Destroys `value` on the pool. For whatever may be the last holder of a catalogue or of an index, which
    /// take many frames to free.
    template <typename Value>
    void dispose(Value value) const
    {
        auto doomed = std::make_shared<Value>(std::move(value));
        start(
            "dispose", [doomed = std::move(doomed)]() mutable { doomed.reset(); }, [] {});
    }

    void wait_until_idle() const { pool_.waitForDone(); }

private:
    QThreadPool& pool_;
    QObject* owner_;
};

/// A thread of its own, on which jobs run one at a time in the order started. Destroying it waits for them.
class SerialJobQueue : public JobQueue {
public:
    explicit SerialJobQueue(QObject* owner) : SerialJobQueue(std::make_unique<QThreadPool>(), owner) {}

    /// Safe on any thread but the queue's own. Runs `operation` on the queue's thread after every job started
    /// so far, and returns once it has run, with what it threw. It reports to no handler, so the thread that
    /// waits may be the GUI thread.
    void run_after_queued(const std::function<void()>& operation) const
    {
        auto task = std::make_shared<std::packaged_task<void()>>([&operation] { operation(); });
        std::future<void> done = task->get_future();
        thread_->start(new Call(std::move(task)));
        done.get();
    }

private:
    /// The task is handed over through an atomic of ours, since the thread sanitizer cannot see the locks
    /// inside Qt. It is shared: its caller may return while it is still ending here.
    class Call : public QRunnable {
    public:
        explicit Call(std::shared_ptr<std::packaged_task<void()>> task) : task_(std::move(task))
        {
            handed_over_ = true;
        }

        void run() override
        {
            static_cast<void>(handed_over_.load());
            (*task_)();
        }

    private:
        std::shared_ptr<std::packaged_task<void()>> task_;
        std::atomic<bool> handed_over_ = false;
    };

    SerialJobQueue(std::unique_ptr<QThreadPool> thread, QObject* owner)
        : JobQueue(*thread, owner), thread_(std::move(thread))
    {
        thread_->setMaxThreadCount(1);
    }

    std::unique_ptr<QThreadPool> thread_;
};

} // namespace vesko
