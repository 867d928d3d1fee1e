#pragma once

/// The shipped application, with an interface that has no window or with the real one, and a stopwatch on its
/// GUI thread.

#include "vesko_play/application.h"
#include "vesko_play/controllers/catalog/catalog_controller.h"
#include "vesko_play/controllers/login/login_controller.h"

#include <QGuiApplication>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

namespace vesko::bench {

/// Long enough for all that follows a publication: the search index, the first prefetched details.
inline constexpr std::chrono::seconds FOLLOW_UPS{5};

/// A turn is one event handled, or one call made, on the GUI thread: the screen stands still for that long.
class MeasuredProgram : public QGuiApplication {
public:
    /// `package` holds the "ui" folder whose Main.qml is loaded.
    MeasuredProgram(int& argc, char** argv, const std::filesystem::path& package);

    QObject& interface_root() const { return *root_; }
    LoginController& login() const { return *login_; }
    CatalogController& catalog() const { return *catalog_; }

    /// Calls the controllers as the interface would, and gives the milliseconds of that turn.
    double turn(const std::function<void()>& action);
    /// From now on a turn lasts as long as the GUI thread works in it. A window drawn by software makes it
    /// wait for the render thread's previous frame, which is drawing, not a stall.
    void count_work_only() { work_only_ = true; }
    /// Milliseconds from `request` until `done`, handling events meanwhile. Throws when it never is.
    double time_until(const std::function<void()>& request, const std::function<bool()>& done);
    /// Milliseconds from `request` until the login controller reports success. Throws on a refusal.
    double time_login(const std::function<void()>& request);
    /// The longest turn that `work` leads to.
    double longest_turn_of(const std::function<void()>& work);
    double longest_turn() const { return longest_turn_; }

    void wait_until(const std::function<bool()>& done)
    {
        time_until([] {}, done);
    }
    static void idle(std::chrono::milliseconds duration);
    /// Idle until the work that follows an opening or a refresh is over: `FOLLOW_UPS` in which the process
    /// used less than a tenth of a second of processor time.
    static void await_quiet();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    double longest_turn_ = 0;
    bool work_only_ = false;
    std::optional<Application> application_;
    QObject* root_ = nullptr;
    LoginController* login_ = nullptr;
    CatalogController* catalog_ = nullptr;
};

} // namespace vesko::bench
