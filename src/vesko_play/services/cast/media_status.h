#pragma once

/// What a receiver is playing, kept up to date from reports that hold only what changed.

#include "vesko_play/support/clock.h"
#include "vesko_play/support/value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vesko::cast {

enum class PlayerState { Other, Playing, Paused, Finished, Failed };

struct MediaStatus {
    std::optional<std::int64_t> session_id;
    PlayerState state = PlayerState::Other;
    std::optional<double> position; ///< in seconds
    double duration = 0;            ///< 0 while unknown
    std::optional<std::string> content_id;
};

/// Times are those of Clock::monotonic. Not thread-safe.
class MediaTracker {
public:
    /// Takes the "status" list of a MEDIA_STATUS message.
    void apply(const Json& reports, Clock::Seconds now);

    /// Stops the position from advancing: the link or the receiver's player is gone.
    void freeze(Clock::Seconds now);

    /// Receivers report only on change, so while they play the position is estimated from the last report.
    MediaStatus status(Clock::Seconds now) const;

private:
    void apply_report(const Json& report, Clock::Seconds now);

    MediaStatus status_;
    Clock::Seconds reported_at_{};
};

} // namespace vesko::cast
