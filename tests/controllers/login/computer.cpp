/*
 * Builds a complete program around a folder, vault and clock that outlive it, so that a test can
 * quit it, start it again and drive both controllers. `restart` replaces the `Program` and
 * connects recorders to the new login controller; these fill `signals_`, `reports` and
 * `ended_sessions`, which carry on across restarts. Tests wait in two ways: `outcome_of` for the
 * next report, `settle` for the point where jobs, queued writes and Qt events have stopped causing
 * one another.
 */
#include "controllers/login/computer.h"

#include "testing/paths.h"

#include "vesko_play/controllers/qt_convert.h"
#include "vesko_play/platform/data_protection.h"
#include "vesko_play/services/browsing/featured_rotation_store.h"
#include "vesko_play/services/library/entry_evidence.h"
#include "vesko_play/services/library/favorite_store.h"
#include "vesko_play/services/library/playback_snapshot_cache.h"
#include "vesko_play/services/library/watch_progress_store.h"
#include "vesko_play/services/profiles/account_service.h"
#include "vesko_play/services/providers/catalog_service.h"
#include "vesko_play/services/sync/sync_database.h"
#include "vesko_play/support/http_client.h"

#include <QImage>
#include <QMetaMethod>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <stop_token>
#include <utility>

namespace vesko::test {
namespace {

namespace fs = std::filesystem;

/// Notices the events that may start a job.
class ActivityWatch : public QObject {
public:
    // A filter on the application object sees the events of every object in the main thread, so a
    // `QCoreApplication` must exist first.
    ActivityWatch() { QCoreApplication::instance()->installEventFilter(this); }

    bool eventFilter(QObject* /*target*/, QEvent* event) override
    {
        // A queued signal or call arrives as `MetaCall`. The filter returns false, so the event
        // still reaches its target.
        seen = seen || event->type() == QEvent::MetaCall || event->type() == QEvent::Timer;
        return false;
    }

    bool seen = false;
};

} // namespace

// The order of the members is the order of dependence: each is built from those above it, and
// destruction runs the other way, with the controllers going before the pool, stores and vault
// they were given.
struct Computer::Program {
    // A fixed number of threads, where the pool's default would follow the machine's processor
    // count.
    explicit Program(Computer& owner) : computer(owner) { pool.setMaxThreadCount(8); }
    ~Program()
    {
        // The HTTP client holds this source's token, so the stop is requested before the wait.
        // Both happen in the destructor's body, while the members that running jobs may use still
        // exist.
        shutdown.request_stop();
        pool.waitForDone();
    }

    Computer& computer;
    fs::path data = computer.folder / "data";
    std::unique_ptr<platform::CredentialVault> real_vault = platform::open_credential_vault(data);
    // Chosen once for each program, so a change of `use_real_vault` counts from the next
    // `restart`.
    platform::CredentialVault& vault = computer.use_real_vault ? *real_vault : computer.vault;
    std::unique_ptr<platform::DataProtection> protection = platform::open_data_protection(vault);
    std::stop_source shutdown;
    HttpClient http{shutdown.get_token()};
    CatalogService providers{http, computer.clock};
    AccountService accounts{computer.account_api_url_, http, vault, {"device", "Sala"}};
    PlaybackSnapshotCache snapshots{computer.folder / "cache", *protection, computer.clock};
    WatchProgressStore progress{data / WatchProgressStore::FILE_NAME, computer.clock};
    FavoriteStore favorites{data / FavoriteStore::FILE_NAME};
    EntryEvidenceStore evidence{data / EntryEvidenceStore::FILE_NAME, *protection};
    FeaturedRotationStore featured{data / "featured.sqlite3"};
    QThreadPool pool;
    // `NEVER` is 24 hours, longer than a test runs, so syncs do not start by themselves in the
    // middle of one.
    CatalogController catalog{{.catalog_service = providers,
                               .thread_pool = pool,
                               .progress_store = progress,
                               .favorite_store = favorites,
                               .evidence_store = evidence,
                               .featured_store = featured,
                               .clock = computer.clock,
                               .sync_database = data / SyncDatabase::FILE_NAME,
                               .follow_up_delay = NEVER,
                               .sync_interval = NEVER}};
    LoginController login{{.catalog_controller = catalog,
                           .catalog_service = providers,
                           .account_service = accounts,
                           .playback_cache = snapshots,
                           .vault = vault,
                           .thread_pool = pool,
                           .clock = computer.clock,
                           .avatar_directory = data / "avatars",
                           .mascot_directory = source_dir() / "resources/avatars/mascots",
                           .sync_database = data / SyncDatabase::FILE_NAME,
                           .delays = computer.delays}};
};

Computer::Computer(std::string account_api_url) : account_api_url_(std::move(account_api_url))
{
    // Called from the body because `Program` reads the folder, vault, clock and delays, which are
    // all constructed by then.
    restart();
}

// Defined here because `unique_ptr` needs the complete `Program` to delete it.
Computer::~Computer() = default;

void Computer::restart()
{
    // The old program must be gone before the new one opens the same databases; assigning alone
    // would build the new one first.
    program_.reset();
    program_ = std::make_unique<Program>(*this);

    using Login = LoginController;
    // The slot takes no arguments, so it fits signals of any signature. Qt calls slots in the
    // order of connection, so a slot that a test adds later finds the name, and the report below,
    // already recorded.
    const auto record = [this](auto signal) {
        QObject::connect(&login(), signal,
                         [this, name = QMetaMethod::fromSignal(signal).name()] { signals_.append(name); });
    };
    for (const auto signal :
         {&Login::perfisAlterados, &Login::carregandoAlterado, &Login::progressoAlterado,
          &Login::perfilAtivoAlterado, &Login::configuracaoAdultaAlterada, &Login::contaAlterada}) {
        record(signal);
    }
    for (const auto signal : {&Login::validacaoConcluida, &Login::loginContaConcluido}) {
        record(signal);
        QObject::connect(&login(), signal, [this](bool ok, const QString& message) {
            reports.push_back({ok, message});
        });
    }
    QObject::connect(&login(), &Login::sessaoContaEncerrada,
                     [this](const QString& reason) { ended_sessions.append(reason); });
}

LoginController& Computer::login()
{
    return program_->login;
}

CatalogController& Computer::catalog()
{
    return program_->catalog;
}

QVariant Computer::operator[](const char* property)
{
    // The login controller wins if both have the property. A misspelt name gives an invalid value,
    // which fails the test instead of passing for an empty one.
    const QVariant value = login().metaObject()->indexOfProperty(property) >= 0
                               ? login().property(property)
                               : catalog().property(property);
    EXPECT_TRUE(value.isValid()) << property;
    return value;
}

Report Computer::outcome_of(const std::function<void()>& action)
{
    // Counted before the action because a refusal can be reported before the action returns. With
    // two earlier reports, `next` is 2 and the third is returned, even if more follow.
    const std::size_t next = reports.size();
    action();
    return wait_until([&] { return reports.size() > next; }) ? reports.at(next) : refused("(no report)");
}

Report Computer::open(const QString& profile_id)
{
    return outcome_of([&] { login().conectar_perfil(profile_id); });
}

void Computer::settle()
{
    ActivityWatch activity;
    do {
        // Cleared for each pass: a finished job may deliver a queued call, and that call may start
        // another job. The loop ends after a pass in which neither a queued call nor a timer was
        // seen.
        activity.seen = false;
        // The library's writes end on a thread of their own, and a sync may follow only then.
        program_->catalog.finish_queued_writes();
        program_->pool.waitForDone();
        QCoreApplication::processEvents();
    } while (activity.seen);
}

QStringList Computer::take_signals()
{
    return std::exchange(signals_, {});
}

QString Computer::make_photo(Qt::GlobalColor colour) const
{
    // The format has no alpha channel, so transparency found later comes from the program. A
    // second photo overwrites the first, since both have the same name.
    QImage photo(120, 120, QImage::Format_RGB888);
    photo.fill(colour);
    EXPECT_TRUE(photo.save(path_text(folder / "minha foto.png")));
    return file_url(folder / "minha foto.png").toString();
}

std::vector<fs::path> Computer::files(const fs::path& below) const
{
    std::vector<fs::path> found;
    std::error_code absent;
    // With the error code, a folder that does not exist gives an empty result instead of an
    // exception. The order of the entries is up to the file system.
    for (const auto& entry : fs::recursive_directory_iterator(folder / below, absent)) {
        if (entry.is_regular_file()) {
            found.push_back(entry.path());
        }
    }
    return found;
}

QStringList column(const QVariant& list, const char* key)
{
    QStringList values;
    for (const QVariant& entry : list.toList()) {
        // A missing key gives an empty string, so positions still match the list. Booleans and
        // numbers become text, such as "true" or "400000".
        values.append(entry.toMap().value(key).toString());
    }
    return values;
}

} // namespace vesko::test
