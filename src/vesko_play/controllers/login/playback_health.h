#pragma once

/// Tells the account server whether playback works, once for each change. Nothing about the title is sent.

#include "vesko_play/controllers/login/login_dependencies.h"

#include <QObject>

#include <string>

namespace vesko {

class AccountSession;

class PlaybackHealth : public QObject {
    Q_OBJECT

public:
    PlaybackHealth(const LoginDependencies& dependencies, const AccountSession& session);

    /// Only "playing" and "failed" count, while signed in and no other report is under way.
    void report(const std::string& state);

private:
    const LoginDependencies& dependencies_;
    const AccountSession& session_;
    std::string last_playback_report_;
    bool reporting_ = false;
};

} // namespace vesko
