/*
 * Merges partial reports into one status and estimates the position between them. The stored
 * position holds for the moment in reported_at_, so whatever moves that moment must first bring
 * the position up to it.
 */
#include "vesko_play/services/cast/media_status.h"

#include <algorithm>

namespace vesko::cast {
namespace {

/// Far beyond any film, yet safe to turn into milliseconds.
constexpr double MAX_SECONDS = 1e12;

std::optional<double> seconds_of(const Json& value)
{
    // Anything but a number becomes -1 and is refused by the range check, as NaN is.
    const double seconds = value.is_number() ? value.get<double>() : -1;
    return seconds >= 0 && seconds < MAX_SECONDS ? std::optional(seconds) : std::nullopt;
}

PlayerState state_of(const Json& player_state, const Json& idle_reason)
{
    if (player_state == "PLAYING") {
        return PlayerState::Playing;
    }
    if (player_state == "PAUSED") {
        return PlayerState::Paused;
    }
    if (player_state == "IDLE" && idle_reason == "FINISHED") {
        return PlayerState::Finished;
    }
    return player_state == "IDLE" && idle_reason == "ERROR" ? PlayerState::Failed : PlayerState::Other;
}

} // namespace

void MediaTracker::apply(const Json& reports, Clock::Seconds now)
{
    if (!reports.is_array()) {
        return;
    }
    if (reports.empty()) {
        freeze(now);
    }
    for (const Json& report : reports) {
        apply_report(report, now);
    }
}

void MediaTracker::freeze(Clock::Seconds now)
{
    // The estimate is stored before the state changes, because status advances the position only
    // while playing: 30 reported at time 100 and frozen at 104 stays 34.
    status_ = status(now);
    if (status_.state == PlayerState::Playing) {
        status_.state = PlayerState::Other;
    }
}

MediaStatus MediaTracker::status(Clock::Seconds now) const
{
    MediaStatus current = status_;
    if (current.state == PlayerState::Playing && current.position) {
        const double estimate = *current.position + (now - reported_at_).count();
        // With 118 of 120 seconds reported 5 seconds ago, the estimate of 123 is cut to 120. An
        // unknown duration sets no limit.
        current.position = current.duration > 0 ? std::min(estimate, current.duration) : estimate;
    }
    return current;
}

void MediaTracker::apply_report(const Json& report, Clock::Seconds now)
{
    const auto session_id = to_integer(field(report, "mediaSessionId"));
    // An empty optional compares less than any value, so the first session is always accepted.
    if (session_id && session_id < status_.session_id) {
        return; // the last word of a media that has been replaced
    }
    // A newer session starts from a blank status. Otherwise the estimate is carried forward before
    // reported_at_ moves, or a report without a time would lose the seconds played since the last
    // one.
    status_ = session_id > status_.session_id ? MediaStatus{.session_id = session_id} : status(now);
    reported_at_ = now;

    const Json& player_state = field(report, "playerState");
    if (player_state.is_string()) {
        status_.state = state_of(player_state, field(report, "idleReason"));
    }
    // An idle player reports the time 0, which is not where the viewer was.
    if (const auto position = seconds_of(field(report, "currentTime")); position && player_state != "IDLE") {
        status_.position = position;
    }
    const Json& media = field(report, "media");
    // A report without a valid duration keeps the one already known.
    status_.duration = seconds_of(field(media, "duration")).value_or(status_.duration);
    if (const Json& content_id = field(media, "contentId"); content_id.is_string()) {
        status_.content_id = content_id.get<std::string>();
    }
}

} // namespace vesko::cast
