/// The bytes that a receiver sends, through to the status that the player shows.

#include "fuzz_target.h"

#include "vesko_play/services/cast/media_status.h"
#include "vesko_play/services/cast/message.h"
#include "vesko_play/support/json.h"

#include <cmath>

namespace vesko::fuzz {
namespace {

void track(cast::MediaTracker& tracker, const Json& payload, Clock::Seconds now)
{
    tracker.apply(field(payload, "status"), now);
    const cast::MediaStatus status = tracker.status(now + Clock::Seconds(1));
    for (const double seconds : {status.position.value_or(0), status.duration}) {
        require(std::isfinite(seconds) && seconds >= 0, "times are fit to be shown");
    }
}

} // namespace

void exercise(std::string_view input)
{
    cast::MediaTracker tracker;
    Clock::Seconds now{};
    // A payload without its frame can grow and shrink, as no length has to agree with it.
    track(tracker, parse_json(input).value_or(Json()), now);

    cast::FrameReader reader;
    const std::size_t piece_size = 1 + input.size() % 64;
    try {
        for (std::size_t at = 0; at < input.size(); at += piece_size) {
            reader.append(input.substr(at, piece_size));
            while (const auto message = reader.next()) {
                if (message->type() == "MEDIA_STATUS") {
                    track(tracker, message->payload, ++now);
                }
            }
        }
    } catch (const cast::CastError&) {
        return; // the link is dropped
    }
}

} // namespace vesko::fuzz
