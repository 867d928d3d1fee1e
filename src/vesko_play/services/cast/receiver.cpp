#include "vesko_play/services/cast/receiver.h"

#include <utility>

namespace vesko::cast {
namespace {

constexpr std::chrono::seconds READY_TIMEOUT(12);
constexpr std::chrono::seconds LOAD_TIMEOUT(18);
constexpr std::chrono::seconds COMMAND_TIMEOUT(5);

auto after(std::chrono::seconds timeout)
{
    return std::chrono::steady_clock::now() + timeout;
}

Message connection_message(std::string_view destination, std::string_view type)
{
    return Message::to(destination, CONNECTION_CHANNEL, {{"type", type}});
}

bool is_status(const std::optional<Json>& reply)
{
    return reply && (field(*reply, "type") == "MEDIA_STATUS" || field(*reply, "type") == "RECEIVER_STATUS");
}

} // namespace

Receiver::Receiver(const Device& device, std::stop_token stop)
    : stop_(std::move(stop)),
      link_(device, {[this](const Message& message) { on_message(message); }, [this] { on_closed(); },
                     [this] { on_heard(); }})
{
    link_.send(connection_message(PLATFORM_ID, "CONNECT"));
}

void Receiver::wait_until_ready()
{
    if (!request(Message::to(PLATFORM_ID, RECEIVER_CHANNEL, {{"type", "GET_STATUS"}}),
                 after(READY_TIMEOUT))) {
        throw CastError("cast receiver not ready");
    }
}

bool Receiver::load(const Media& media)
{
    const Deadline deadline = after(LOAD_TIMEOUT);
    const auto target = join_player(deadline);
    if (!target) {
        return false;
    }
    Json payload = load_request(media);
    payload["sessionId"] = target->session_id;
    const auto reply =
        request(Message::to(target->transport_id, MEDIA_CHANNEL, std::move(payload)), deadline);
    return is_status(reply) && status().state != PlayerState::Failed;
}

void Receiver::play()
{
    command_media({{"type", "PLAY"}});
}

void Receiver::pause()
{
    command_media({{"type", "PAUSE"}});
}

void Receiver::seek(double seconds)
{
    command_media({{"type", "SEEK"}, {"currentTime", seconds}});
}

void Receiver::set_volume(double level)
{
    command(
        Message::to(PLATFORM_ID, RECEIVER_CHANNEL, {{"type", "SET_VOLUME"}, {"volume", {{"level", level}}}}));
}

void Receiver::stop_media()
{
    try {
        command_media({{"type", "STOP"}});
    } catch (const CastError&) {
        // A TV that is off, or has nothing loaded, is as stopped as it can be.
    }
}

void Receiver::disconnect()
{
    if (!joined_transport_id_.empty()) {
        link_.send(connection_message(std::exchange(joined_transport_id_, {}), "CLOSE"));
    }
    link_.send(connection_message(PLATFORM_ID, "CLOSE"));
    link_.close();
}

MediaStatus Receiver::status() const
{
    const std::lock_guard lock(mutex_);
    return state_.status(clock_.monotonic());
}

bool Receiver::linked() const
{
    const std::lock_guard lock(mutex_);
    return !closed_;
}

/// Launches the player unless it runs already, and opens a virtual connection to it.
std::optional<Player> Receiver::join_player(Deadline deadline)
{
    if (!player()) {
        joined_transport_id_.clear();
        const Json launch{{"type", "LAUNCH"}, {"appId", DEFAULT_MEDIA_RECEIVER}};
        const auto reply = request(Message::to(PLATFORM_ID, RECEIVER_CHANNEL, launch), deadline);
        // Some receivers answer first, and announce the player in a later status.
        if (!reply || field(*reply, "type") == "LAUNCH_ERROR"
            || !wait(deadline, [this] { return state_.player().has_value(); })) {
            return std::nullopt;
        }
    }
    auto target = player();
    if (target) {
        // Every time: the player may have closed the last one, and takes a second one as the same.
        joined_transport_id_ = target->transport_id;
        link_.send(connection_message(joined_transport_id_, "CONNECT"));
    }
    return target;
}

std::optional<Player> Receiver::player() const
{
    const std::lock_guard lock(mutex_);
    return state_.player();
}

void Receiver::command_media(Json payload)
{
    const auto target = player();
    const auto session_id = status().session_id;
    if (!target || !session_id) {
        throw CastError("cast receiver has no media");
    }
    payload["mediaSessionId"] = *session_id;
    command(Message::to(target->transport_id, MEDIA_CHANNEL, std::move(payload)));
}

void Receiver::command(Message message)
{
    if (!is_status(request(std::move(message), after(COMMAND_TIMEOUT)))) {
        throw CastError("cast command failed");
    }
}

std::optional<Json> Receiver::request(Message message, Deadline deadline)
{
    {
        const std::lock_guard lock(mutex_);
        reply_.reset();
        message.payload["requestId"] = ++request_id_;
    }
    link_.send(message);
    wait(deadline, [this] { return reply_.has_value(); });
    const std::lock_guard lock(mutex_);
    return std::exchange(reply_, std::nullopt);
}

/// `condition` is tested under the lock. False when the time ran out.
bool Receiver::wait(Deadline deadline, const std::function<bool()>& condition)
{
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, stop_, deadline, [&] { return closed_ || condition(); });
    if (condition()) {
        return true;
    }
    if (closed_ || stop_.stop_requested()) {
        throw CastError("cast link closed");
    }
    return false;
}

void Receiver::on_message(const Message& message)
{
    const std::lock_guard lock(mutex_);
    state_.apply(message, clock_.monotonic());
    if (!reply_ && to_integer(field(message.payload, "requestId")) == request_id_) {
        reply_.emplace(message.payload);
    }
    changed_.notify_all();
}

/// A TV reports its media only when something changes, but it answers heartbeats while it plays.
void Receiver::on_heard()
{
    const std::lock_guard lock(mutex_);
    heard_at_ = clock_.monotonic();
}

void Receiver::on_closed()
{
    const std::lock_guard lock(mutex_);
    closed_ = true;
    // A TV that went quiet had got as far as it played until it last spoke, heartbeats included, and not
    // through the silence that followed.
    state_.freeze(heard_at_ != Clock::Seconds{} ? heard_at_ : clock_.monotonic());
    changed_.notify_all();
}

} // namespace vesko::cast
