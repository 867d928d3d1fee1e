/*
 * Sorts incoming messages by channel, type and source. A receiver status decides which player is
 * known, and only messages sent from that player's transport id reach the media tracker, so a
 * media status that comes before its player was announced is ignored.
 */
#include "vesko_play/services/cast/receiver_state.h"

#include <utility>

namespace vesko::cast {

void ReceiverState::apply(const Message& message, Clock::Seconds now)
{
    const std::string type = message.type();
    const bool from_player = player_ && message.source == player_->transport_id;

    if (message.channel == RECEIVER_CHANNEL && type == "RECEIVER_STATUS") {
        apply_receiver_status(field(message.payload, "status"), now);
    } else if (from_player && message.channel == MEDIA_CHANNEL && type == "MEDIA_STATUS") {
        media_.apply(field(message.payload, "status"), now);
    } else if (from_player && message.channel == CONNECTION_CHANNEL && type == "CLOSE") {
        player_.reset();
        media_.freeze(now);
    }
}

void ReceiverState::apply_receiver_status(const Json& status, Clock::Seconds now)
{
    const Json& applications = field(status, "applications");
    if (!applications.is_array()) {
        return; // about the volume alone
    }
    // Ends up empty when no application qualifies; if several do, the last one wins.
    std::optional<Player> running;
    for (const Json& application : applications) {
        if (text_or(field(application, "appId")) == DEFAULT_MEDIA_RECEIVER
            && !is_empty(field(application, "transportId"))) {
            running = {text_or(field(application, "transportId")), text_or(field(application, "sessionId"))};
        }
    }
    // Must run while player_ still holds the former player, whose transport id is compared. The
    // same id keeps the tracked media, a different one starts it afresh, and no player at all
    // freezes it rather than clearing it.
    if (!running) {
        media_.freeze(now);
    } else if (!player_ || player_->transport_id != running->transport_id) {
        media_ = {}; // a new player counts its media sessions afresh
    }
    player_ = std::move(running);
}

} // namespace vesko::cast
