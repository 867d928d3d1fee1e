#pragma once

/// Runs one blocking operation on a thread pool and brings its outcome back to the GUI thread.

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

class QThreadPool;

namespace vesko {

/// Wakes the GUI thread when a worker has finished.
class BackgroundWorkerSignals : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void finished();
};

/// A handle on a started job. The job runs whether or not the handle is kept.
class BackgroundWorker {
public:
    using FailureHandler = std::function<void(const std::exception_ptr&)>;

    /// Call on the GUI thread. `operation` runs, and is destroyed, on a thread of `pool`; it must not touch
    /// GUI state. Then exactly one handler runs on the GUI thread, unless `context` is gone: `succeeded` with
    /// the result, or `failed` once the error has been logged under `task_id`, which must hold no secret.
    template <typename Operation, typename SuccessHandler>
    static BackgroundWorker start(QThreadPool& pool, QObject* context, std::string task_id,
                                  Operation operation, SuccessHandler succeeded, FailureHandler failed = {})
    {
        using Result = std::invoke_result_t<Operation&>;
        if constexpr (std::is_void_v<Result>) {
            return {pool,
                    context,
                    std::move(task_id),
                    std::move(operation),
                    std::move(succeeded),
                    std::move(failed)};
        } else {
            const auto result = std::make_shared<std::optional<Result>>();
            return {pool,
                    context,
                    std::move(task_id),
                    [result, work = std::move(operation)]() mutable { result->emplace(work()); },
                    [result, handler = std::move(succeeded)]() mutable { handler(std::move(**result)); },
                    std::move(failed)};
        }
    }

    BackgroundWorker() = default;

    /// Takes back a job that is still queued: it never runs and reports nothing. False when it is too late.
    bool withdraw();

private:
    struct Job;
    class Runnable;

    BackgroundWorker(QThreadPool& pool, QObject* context, std::string task_id,
                     std::function<void()> operation, std::function<void()> succeeded, FailureHandler failed);

    std::weak_ptr<Job> job_;
};

} // namespace vesko
