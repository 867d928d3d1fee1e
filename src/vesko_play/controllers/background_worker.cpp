/*
 * Runs an operation on a pool thread and posts its outcome to the thread of the context object. A
 * shared Job holds the stage and the error; the pool and the handle compete to move it out of
 * Queued, and just one of them can win. A Notifier carries the signal across, and is retired by
 * the pool thread whether the job ran or was withdrawn.
 */
#include "vesko_play/controllers/background_worker.h"

#include "vesko_play/support/app_logging.h"

#include <QCoreApplication>
#include <QRunnable>
#include <QThreadPool>

#include <atomic>
#include <utility>

namespace vesko {
namespace {

// Each hand-over between the two threads goes through an atomic of ours, since the thread sanitizer cannot
// see the locks inside Qt.

class Notifier : public BackgroundWorkerSignals {
public:
    using BackgroundWorkerSignals::BackgroundWorkerSignals;
    // Pairs with the store in retire(), so that destruction is ordered after the pool thread's
    // last use.
    ~Notifier() override { static_cast<void>(retired_.load()); }

    /// The pool thread's last use of it.
    void retire()
    {
        retired_ = true;
        deleteLater();
    }

private:
    std::atomic<bool> retired_ = false;
};

} // namespace

/// What the two threads share.
struct BackgroundWorker::Job {
    enum class Stage { Queued, Withdrawn, Running, Succeeded, Failed };

    // The exchange succeeds for one caller only: if withdraw() comes first, run() gets false and
    // skips the operation, and the other way round.
    bool leave_queue(Stage next)
    {
        Stage expected = Stage::Queued;
        return stage.compare_exchange_strong(expected, next);
    }

    std::atomic<Stage> stage = Stage::Queued;
    std::exception_ptr error;
};

class BackgroundWorker::Runnable : public QRunnable {
public:
    Runnable(std::shared_ptr<Job> job, std::string task_id, std::function<void()> operation,
             Notifier* notifier)
        : job_(std::move(job)), task_id_(std::move(task_id)), operation_(std::move(operation))
    {
        // Stored in the body because initialising an atomic is not itself an atomic operation;
        // this store pairs with the load in run().
        notifier_ = notifier;
    }

    void run() override
    {
        Notifier* const notifier = notifier_;
        if (job_->leave_queue(Job::Stage::Running)) {
            // perform() records the error before the stage is stored, so whoever reads Failed also
            // sees the error.
            job_->stage = perform();
            Q_EMIT notifier->finished();
        }
        notifier->retire();
    }

private:
    Job::Stage perform()
    {
        try {
            // Moves the operation into a temporary that dies with this statement, so its captures
            // are freed on the pool thread before the outcome is announced.
            std::exchange(operation_, nullptr)();
            return Job::Stage::Succeeded;
        } catch (...) {
            job_->error = std::current_exception();
            log_background_failure(task_id_, job_->error);
            return Job::Stage::Failed;
        }
    }

    std::shared_ptr<Job> job_;
    std::string task_id_;
    std::function<void()> operation_;
    std::atomic<Notifier*> notifier_;
};

BackgroundWorker::BackgroundWorker(QThreadPool& pool, QObject* context, std::string task_id,
                                   std::function<void()> operation, std::function<void()> succeeded,
                                   FailureHandler failed)
{
    const auto job = std::make_shared<Job>();
    job_ = job;

    // The application outlives every pool, and frees the notifiers of jobs that end after its event loop.
    auto* const notifier = new Notifier(QCoreApplication::instance());
    auto deliver = [job, on_success = std::move(succeeded), on_failure = std::move(failed)]() mutable {
        run_guarded([&] {
            if (job->stage == Job::Stage::Succeeded) {
                std::exchange(on_success, nullptr)();
            } else if (on_failure) {
                on_failure(job->error);
            }
        });
    };
    QObject::connect(notifier, &BackgroundWorkerSignals::finished, context, std::move(deliver),
                     Qt::QueuedConnection);
    pool.start(new Runnable(job, std::move(task_id), std::move(operation), notifier));
}

bool BackgroundWorker::withdraw()
{
    // The handle holds the job weakly. An empty handle, or one whose job has been freed, gives
    // false.
    const auto job = job_.lock();
    return job && job->leave_queue(Job::Stage::Withdrawn);
}

} // namespace vesko
