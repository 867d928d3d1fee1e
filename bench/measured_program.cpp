/*
 * Hosts the real application and times what its GUI thread does. Events delivered on that thread
 * and calls made by the benchmark both pass through `turn`, which keeps the longest one seen. The
 * waiting methods run the event loop until a condition holds, so the turns they cause are recorded
 * along the way. `longest_turn_of` narrows that record to one piece of work without losing the
 * overall maximum.
 */
#include "bench/measured_program.h"

#include "bench/measures.h"
#include "testing/paths.h"

#include "vesko_play/startup.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vesko::bench {

using namespace std::chrono_literals;

MeasuredProgram::MeasuredProgram(int& argc, char** argv, const std::filesystem::path& package)
    : QGuiApplication(argc, argv)
{
    const platform::Locations locations{.package = package, .root = test::source_dir()};
    configurar_aplicacao(*this, locations);
    // Built here and not with the other members, since the settings above have to be in place
    // first.
    application_.emplace(locations, platform::user_folders());
    root_ = application_->load_interface();
    if (root_ == nullptr) {
        throw std::runtime_error("The interface did not load.");
    }
    login_ = root_->property("loginController").value<LoginController*>();
    catalog_ = root_->property("catalogController").value<CatalogController*>();
}

// Turns may nest, as when one event sends another: the outer one lasts at least as long, so the
// maximum stays right.
double MeasuredProgram::turn(const std::function<void()>& action)
{
    const double work_before = thread_cpu_time();
    const double time = time_of(action);
    const double held = work_only_ ? thread_cpu_time() - work_before : time;
    longest_turn_ = std::max(longest_turn_, held);
    return held;
}

double MeasuredProgram::time_until(const std::function<void()>& request, const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(3min);
    // It also wakes the loop below, so that the deadline is looked at even when no other event
    // arrives.
    QTimer look_again; // for what happens without an event, such as a file being written
    look_again.start(100ms);
    return time_of([&] {
        turn(request);
        while (!done()) {
            if (deadline.hasExpired()) {
                throw std::runtime_error("What was waited for never happened.");
            }
            processEvents(QEventLoop::WaitForMoreEvents);
            // Outside a running event loop, what was deleted later would otherwise never go.
            sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    });
}

double MeasuredProgram::time_login(const std::function<void()>& request)
{
    std::optional<std::pair<bool, QString>> report;
    // Declared after `report`, so it goes first and takes the connections with it before the
    // variable they write to is gone.
    const QObject listener;
    for (const auto signal : {&LoginController::validacaoConcluida, &LoginController::loginContaConcluido}) {
        connect(login_, signal, &listener,
                [&](bool ok, const QString& message) { report.emplace(ok, message); });
    }
    const double time = time_until(request, [&] { return report.has_value(); });
    if (!report->first) {
        throw std::runtime_error(report->second.toStdString());
    }
    return time;
}

double MeasuredProgram::longest_turn_of(const std::function<void()>& work)
{
    // Starts a fresh record and afterwards puts back the greater of the two. With 40 ms before and
    // 12 ms during the work, this returns 12 and the record stays at 40.
    const double before = std::exchange(longest_turn_, 0);
    work();
    return std::exchange(longest_turn_, std::max(before, longest_turn_));
}

void MeasuredProgram::idle(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void MeasuredProgram::await_quiet()
{
    constexpr double BUSY_MILLISECONDS = 100;
    double before = 0;
    // Has no time limit: each round that uses more than 100 ms of processor time is followed by
    // another.
    do {
        before = cpu_time();
        idle(FOLLOW_UPS);
    } while (cpu_time() - before > BUSY_MILLISECONDS);
}

bool MeasuredProgram::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    const auto deliver = [&] { handled = QGuiApplication::notify(receiver, event); };
    // Events of other threads pass through here too. They are not turns of the GUI thread, and
    // `longest_turn_` has no lock.
    if (QThread::currentThread() == thread()) {
        turn(deliver);
    } else {
        deliver();
    }
    return handled;
}

} // namespace vesko::bench
