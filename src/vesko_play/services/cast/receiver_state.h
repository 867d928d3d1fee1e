#pragma once

/// What a receiver's messages say of its default media player, and of what that player plays.

#include "vesko_play/services/cast/media_status.h"
#include "vesko_play/services/cast/message.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesko::cast {

inline constexpr std::string_view DEFAULT_MEDIA_RECEIVER = "CC1AD845";

/// The default media receiver, while it runs.
struct Player {
    std::string transport_id;
    std::string session_id;
};

/// Times are those of Clock::monotonic. Not thread-safe.
class ReceiverState {
public:
    /// Takes what a message from the receiver says of the player and its media, and ignores the rest.
    void apply(const Message& message, Clock::Seconds now);
    /// Stops the position from advancing: the link is gone.
    void freeze(Clock::Seconds now) { media_.freeze(now); }

    const std::optional<Player>& player() const { return player_; }
    MediaStatus status(Clock::Seconds now) const { return media_.status(now); }

private:
    void apply_receiver_status(const Json& status, Clock::Seconds now);

    std::optional<Player> player_;
    MediaTracker media_;
};

} // namespace vesko::cast
