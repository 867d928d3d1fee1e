/*
 * Sends the playback state to the account server from a pool job, leaving out a state equal to the
 * last one sent. Switching accounts resets both the last state and the busy flag, so a new account
 * gets its own first report.
 */
#include "vesko_play/controllers/login/playback_health.h"

#include "vesko_play/controllers/background_worker.h"
#include "vesko_play/controllers/login/account_session.h"

namespace vesko {

PlaybackHealth::PlaybackHealth(const LoginDependencies& dependencies, const AccountSession& session)
    : dependencies_(dependencies), session_(session)
{
    connect(&session, &AccountSession::switched, this, [this] {
        last_playback_report_.clear();
        reporting_ = false;
    });
}

void PlaybackHealth::report(const std::string& state)
{
    if ((state != "playing" && state != "failed") || !session_.signed_in() || reporting_
        || state == last_playback_report_) {
        return;
    }
    // Noted before the outcome is known, so a report that fails is not repeated for the same
    // state.
    last_playback_report_ = state;
    reporting_ = true;
    const auto release = [this, generation = session_.generation()](auto&&...) {
        // A report begun before a switch must not clear the flag of one started after it.
        if (generation == session_.generation()) {
            reporting_ = false;
        }
    };
    BackgroundWorker::start(
        dependencies_.thread_pool, this, "playback-health-" + state,
        [&service = dependencies_.account_service, state] { service.report_playback(state); }, release,
        release);
}

} // namespace vesko
