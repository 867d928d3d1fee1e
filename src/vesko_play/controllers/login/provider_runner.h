#pragma once

/// Runs one provider load at a time in the background, then publishes and remembers what it brought.

#include "vesko_play/controllers/login/access_record.h"
#include "vesko_play/controllers/login/login_dependencies.h"

#include <QObject>
#include <QString>

#include <exception>

namespace vesko {

class AccountSession;
class ActiveProfile;
struct Catalog;
struct LoadOutcome;
class ProfileStores;
class SnapshotSaver;

class ProviderRunner : public QObject {
    Q_OBJECT

public:
    /// A load that a change of account overtakes is dropped without a trace.
    ProviderRunner(const LoginDependencies& dependencies, ProfileStores& stores, ActiveProfile& active,
                   AccountSession& session, SnapshotSaver& snapshots);

    bool loading() const { return loading_; }
    const QString& progress() const { return progress_; }

    /// The caller has made sure that nothing is `loading`.
    void start_operation(const AccessRecord& access, const QString& progress);

Q_SIGNALS:
    void loading_changed();
    void progress_changed();
    /// `stale` when the catalogue came from a snapshot whose list is due for renewal.
    void opened(const vesko::AccessRecord& access, bool stale);
    /// The account's profiles on its server are not as this computer has them: removed, or the slot taken.
    void server_profiles_changed();
    /// Comes last. A background refresh that merely failed says nothing.
    void finished(bool ok, const QString& message);

private:
    void on_success(LoadOutcome& outcome);
    void on_failure(const std::exception_ptr& error, Refresh refresh);
    void prepare_publication(const LoadOutcome& outcome);
    /// False when the vault refused.
    bool remember_access_if_requested(const AccessRecord& access);
    void record_download(const AccessRecord& access, const Catalog& loaded);
    void configure_library_sync(const AccessRecord& access);
    void set_loading(bool loading, const QString& progress);
    void finish_operation() { set_loading(false, {}); }

    const LoginDependencies& dependencies_;
    ProfileStores& stores_;
    ActiveProfile& active_;
    AccountSession& session_;
    SnapshotSaver& snapshots_;
    bool loading_ = false;
    QString progress_;
};

} // namespace vesko
