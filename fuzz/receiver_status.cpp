/// What a receiver says of the applications it runs, and its player of the media, in any order: one message a
/// line, on the channel of its type, from the player once one runs.

#include "fuzz_target.h"

#include "vesko_play/services/cast/receiver_state.h"
#include "vesko_play/support/json.h"

#include <cmath>
#include <string>

namespace vesko::fuzz {
namespace {

std::string_view channel_of(const std::string& type)
{
    if (type == "MEDIA_STATUS") {
        return cast::MEDIA_CHANNEL;
    }
    return type == "CLOSE" ? cast::CONNECTION_CHANNEL : cast::RECEIVER_CHANNEL;
}

} // namespace

void exercise(std::string_view input)
{
    cast::ReceiverState state;
    Clock::Seconds now{};
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\n'), input.size());
        cast::Message message{.payload = parse_json(input.substr(0, end)).value_or(Json())};
        input.remove_prefix(std::min(end + 1, input.size()));
        message.channel = channel_of(message.type());
        message.source = state.player() ? state.player()->transport_id : std::string(cast::PLATFORM_ID);
        const std::optional<cast::Player> former = state.player();

        state.apply(message, ++now);
        const cast::MediaStatus status = state.status(now + Clock::Seconds(1));
        for (const double seconds : {status.position.value_or(0), status.duration}) {
            require(std::isfinite(seconds) && seconds >= 0, "times are fit to be shown");
        }
        const std::optional<cast::Player>& player = state.player();
        require(!player || !player->transport_id.empty(), "a player is reached through its transport");
        require(player || status.state != cast::PlayerState::Playing, "nothing plays without a player");
        require(!player || (former && former->transport_id == player->transport_id) || !status.session_id,
                "a new player starts with no media of a former one");
    }
}

} // namespace vesko::fuzz
