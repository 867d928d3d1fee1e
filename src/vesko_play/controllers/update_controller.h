#pragma once

/// Shows the outcome of the update check to the interface, which never waits for it.

#include "vesko_play/services/update/update_service.h"

#include <QObject>
#include <QString>

class QThreadPool;

namespace vesko {

class UpdateController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(bool updateAvailable READ update_available NOTIFY changed)
    Q_PROPERTY(QString currentVersion READ current_version NOTIFY changed)
    Q_PROPERTY(QString latestVersion READ latest_version NOTIFY changed)
    Q_PROPERTY(QString downloadUrl READ download_url NOTIFY changed)
    Q_PROPERTY(QString checksum READ checksum NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ status_message NOTIFY changed)

public:
    UpdateController(const UpdateService& service, QThreadPool& pool, std::string_view current_version);

    bool checking() const { return checking_; }
    bool update_available() const { return result_.available; }
    QString current_version() const { return QString::fromStdString(result_.current_version); }
    QString latest_version() const { return QString::fromStdString(result_.latest_version); }
    QString download_url() const { return QString::fromStdString(result_.download_url); }
    QString checksum() const { return QString::fromStdString(result_.sha256); }
    QString status_message() const { return QString::fromStdString(result_.message); }

public Q_SLOTS:
    /// Starts a check, unless one is running.
    void refresh();

Q_SIGNALS:
    void changed();

private:
    void finish(UpdateCheckResult result);

    const UpdateService& service_;
    QThreadPool& pool_;
    UpdateCheckResult result_;
    bool checking_ = false;
};

} // namespace vesko
