#pragma once

/// A conversation with one receiver and its default media player.

#include "vesko_play/services/cast/link.h"
#include "vesko_play/services/cast/media.h"
#include "vesko_play/services/cast/media_status.h"
#include "vesko_play/services/cast/receiver_state.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

namespace vesko::cast {

/// The operations block, and one thread calls them in turn; `status` is for any thread. They throw CastError
/// when the link is dead or a stop is requested.
class Receiver {
public:
    /// Starts connecting and returns.
    Receiver(const Device& device, std::stop_token stop);

    void wait_until_ready();

    /// False when the receiver refuses the media, or does not acknowledge it in time.
    bool load(const Media& media);

    void play();
    void pause();
    void seek(double seconds);
    void set_volume(double level);

    /// These two succeed on a dead link too. Disconnecting leaves the receiver playing.
    void stop_media();
    void disconnect();

    MediaStatus status() const;
    /// False once the link is dead: closed by either end, unreadable, or silent for too long.
    bool linked() const;

private:
    using Deadline = std::chrono::steady_clock::time_point;

    std::optional<Player> join_player(Deadline deadline);
    std::optional<Player> player() const;
    void command_media(Json payload);
    void command(Message message);
    std::optional<Json> request(Message message, Deadline deadline);
    bool wait(Deadline deadline, const std::function<bool()>& condition);

    void on_message(const Message& message);
    void on_heard();
    void on_closed();

    Clock clock_;
    std::stop_token stop_;
    std::string joined_transport_id_;

    mutable std::mutex mutex_; ///< guards the members below, which the link's thread writes
    std::condition_variable_any changed_;
    bool closed_ = false;
    Clock::Seconds heard_at_{}; ///< when the TV last sent a frame, of any kind
    ReceiverState state_;
    std::int64_t request_id_ = 0;
    std::optional<Json> reply_;

    Link link_; ///< last, so that its thread ends before the rest goes away
};

} // namespace vesko::cast
