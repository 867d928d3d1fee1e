#pragma once

/// One user's computer: folders, vault and clock that outlast restarts, and both controllers on real
/// services.

#include "fakes/memory_vault.h"
#include "testing/fake_clock.h"
#include "testing/qt_testing.h"
#include "testing/temp_dir.h"

#include "vesko_play/controllers/catalog/catalog_controller.h"
#include "vesko_play/controllers/login/login_controller.h"

#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vesko::test {

/// The arguments of `validacaoConcluida` or `loginContaConcluido`.
struct Report {
    bool ok = false;
    QString message;

    bool operator==(const Report&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Report& report)
    {
        return out << (report.ok ? "ok: " : "refused: ") << report.message.toStdString();
    }
};

inline Report accepted(const QString& message)
{
    return {true, message};
}

inline Report refused(const QString& message)
{
    return {false, message};
}

class Computer {
public:
    static constexpr std::chrono::hours NEVER{24};

    explicit Computer(std::string account_api_url = "http://127.0.0.1:9");
    ~Computer();

    /// Quits and starts the program again, with the settings below as they are now.
    void restart();

    LoginController& login();
    CatalogController& catalog();
    /// A property of either controller, by the name that QML uses.
    QVariant operator[](const char* property);

    /// Runs `action` and waits for the next report.
    Report outcome_of(const std::function<void()>& action);
    Report open(const QString& profile_id);
    /// Waits until no job runs and nothing is left to deliver. No server may be stalled.
    void settle();
    /// The login controller's signals since the last call.
    QStringList take_signals();

    /// Writes a square picture of one colour and gives its address.
    QString make_photo(Qt::GlobalColor colour) const;
    std::vector<std::filesystem::path> files(const std::filesystem::path& below = {}) const;

    TempDir folder;
    MemoryVault vault;
    FakeClock clock;
    /// In place of `vault`, the one of this system.
    bool use_real_vault = false;
    LoginDelays delays{
        .background_refresh = {}, .snapshot_save = {}, .account_check = NEVER, .deletion_retry = NEVER};
    std::vector<Report> reports;
    QStringList ended_sessions;

private:
    struct Program;

    std::string account_api_url_;
    std::unique_ptr<Program> program_;
    QStringList signals_;
};

/// The value under `key` in each map of a list.
QStringList column(const QVariant& list, const char* key);

} // namespace vesko::test
