/*
 * Controls one cast receiver from the GUI thread. Exchanges with the device are queued on a pool
 * of a single thread; `submit` wraps those that exclude each other and keeps `busy_` set until
 * they end, while `command` sends short ones such as pause at any time. Once connected, a timer
 * polls the receiver and turns its status into position, end and failure. Work started by `submit`
 * and `command` remembers the stop token of its generation, and close() begins a new generation,
 * so that late results are not taken for current ones.
 */
#include "vesko_play/controllers/cast_controller.h"

#include "vesko_play/controllers/background_worker.h"
#include "vesko_play/services/cast/receiver.h"
#include "vesko_play/support/log.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace vesko {
namespace {

constexpr std::chrono::seconds DISCOVERY_TIME(5);
constexpr std::chrono::seconds POLL_INTERVAL(1);

constexpr const char* SEARCHING = "Buscando dispositivos na rede...";
constexpr const char* NONE_FOUND = "Nenhuma TV encontrada. Confira se está na mesma rede.";
constexpr const char* NOT_CASTABLE = "Não foi possível transmitir este endereço.";
constexpr const char* CONNECTING = "Conectando à TV...";
constexpr const char* DISCONNECTING = "Encerrando transmissão...";
constexpr const char* LOADING_EPISODE = "Preparando episódio na TV...";
constexpr const char* LOADING_CHANNEL = "Preparando canal na TV...";
constexpr const char* FAILED = "Não foi possível conectar à TV. Confira a rede e tente novamente.";
constexpr const char* UNPLAYABLE = "A TV não conseguiu reproduzir este conteúdo.";

// What a successful connection gives back: the receiver, and the index of the candidate address
// that it agreed to load.
struct Connection {
    std::shared_ptr<cast::Receiver> receiver;
    std::size_t accepted_candidate = 0;
};

QString display_name(const cast::Device& device)
{
    return device.name.empty() ? "TV" : QString::fromStdString(device.name);
}

// Recorded media has its single address. A live channel becomes one entry for each address that
// live_candidates() gives, equal in all but the address and in the order they are to be tried.
std::vector<cast::Media> candidates_of(cast::Media media)
{
    if (!media.live) {
        return {media};
    }
    std::vector<cast::Media> candidates;
    for (std::string& url : cast::live_candidates(std::exchange(media.url, {}))) {
        candidates.emplace_back(media).url = std::move(url);
    }
    return candidates;
}

/// Nothing when the work failed. The reason is dropped: the user hears the same whatever it was.
template <typename Work>
auto attempt(Work& work) -> std::optional<decltype(work())>
{
    set_thread_name("vesko-cast");
    try {
        return work();
    } catch (const std::exception&) {
        // The empty result is how failure travels: it reaches the ordinary success handler, which
        // tells it from a value.
        return std::nullopt;
    }
}

// Tries the candidates in order. If the first is refused and the second accepted, the index
// returned is 1. A load that returns false leads to the next candidate, while one that throws ends
// the attempt.
Connection open_connection(const cast::Device& device, const std::vector<cast::Media>& candidates,
                           const std::stop_token& stop)
{
    const auto receiver = std::make_shared<cast::Receiver>(device, stop);
    try {
        receiver->wait_until_ready();
        for (std::size_t index = 0; index < candidates.size(); ++index) {
            if (receiver->load(candidates[index])) {
                return {receiver, index};
            }
        }
        throw cast::CastError("cast load failed");
    } catch (...) {
        // The caller gets no receiver when this throws, so nobody else could close the link.
        receiver->disconnect();
        throw;
    }
}

} // namespace

CastController::CastController(Discovery discovery) : discovery_(std::move(discovery))
{
    // One thread makes the pool a queue: a disconnect runs after the commands queued before it,
    // and no two jobs use the receiver at once.
    pool_.setMaxThreadCount(1);
    timer_.setInterval(POLL_INTERVAL);
    connect(&timer_, &QTimer::timeout, this, &CastController::refresh);
}

CastController::~CastController()
{
    // Stops first, so that a search or connection under way can end early, then queues the
    // disconnect and waits for it. The media is left alone on the TV.
    generation_.request_stop();
    release(std::move(cast_), false);
    pool_.waitForDone();
}

QVariantList CastController::devices() const
{
    QVariantList entries;
    for (const cast::Device& device : devices_) {
        entries.append(
            QVariantMap{{"name", display_name(device)}, {"id", QString::fromStdString(device.id)}});
    }
    return entries;
}

/// Runs `work` on the device thread, busy and showing `message` meanwhile.
template <typename Work, typename Done>
void CastController::submit(const QString& message, Work work, Done done, std::function<void()> failed)
{
    busy_ = true;
    message_ = message;
    // The token is taken now, so it belongs to the generation in which the work began, even if
    // close() has replaced it by the time the result arrives.
    auto finish = [this, done, failed = std::move(failed), stop = generation_.get_token()](auto result) {
        if (stop.stop_requested()) {
            if constexpr (std::is_same_v<decltype(result), std::optional<Connection>>) {
                // A connection made after close() has no owner, so its media is stopped and the
                // link closed. A failed attempt gives a null receiver, which release() ignores.
                // `busy_` is left as it is, since it may already belong to newer work.
                release(result.value_or(Connection{}).receiver, true);
            }
            return;
        }
        // Both are settled before the handlers run, because a handler may call submit() again or
        // set its own message, and clearing them afterwards would undo that.
        busy_ = false;
        message_ = result ? "" : FAILED;
        if (result) {
            done(std::move(*result));
        } else if (failed) {
            failed();
        }
        Q_EMIT changed();
    };
    BackgroundWorker::start(
        pool_, this, "cast", [work]() mutable { return attempt(work); }, std::move(finish));
    Q_EMIT changed();
}

void CastController::command(std::function<void(cast::Receiver&)> call)
{
    if (!connected()) {
        return;
    }
    // The copied pointer keeps the receiver alive until the command has run, even if `cast_` is
    // reset meanwhile.
    auto work = [receiver = cast_, call = std::move(call)] {
        call(*receiver);
        return true;
    };
    BackgroundWorker::start(
        pool_, this, "cast", [work]() mutable { return attempt(work).has_value(); },
        [this, stop = generation_.get_token()](bool succeeded) {
            if (!stop.stop_requested()) {
                // Success keeps the message shown, so a pause sent during a load does not wipe the
                // loading text.
                message_ = succeeded ? message_ : FAILED;
                Q_EMIT changed();
            }
        });
}

// Queues the farewell behind whatever the device thread still has to do. The job holds the
// receiver, so the caller can let go of it at once.
void CastController::release(std::shared_ptr<cast::Receiver> receiver, bool stop_media)
{
    if (receiver) {
        const auto work = [receiver = std::move(receiver), stop_media] {
            if (stop_media) {
                receiver->stop_media();
            }
            receiver->disconnect();
        };
        BackgroundWorker::start(pool_, this, "cast", work, [] {});
    }
}

void CastController::discover()
{
    if (busy_ || connected()) {
        return;
    }
    submit(
        SEARCHING,
        [discovery = discovery_, stop = generation_.get_token()] { return discovery(DISCOVERY_TIME, stop); },
        [this](std::vector<cast::Device> devices) {
            devices_ = std::move(devices);
            // `submit` has already cleared the message, so the one set here stays.
            message_ = devices_.empty() ? NONE_FOUND : "";
        });
}

void CastController::connectDevice(const QString& device_id, const QString& url, const QString& title,
                                   double position, bool autoplay)
{
    // A negative position starts at 0.
    connect_to(device_id, {url.toStdString(), title.toStdString(), std::max(0.0, position), autoplay});
}

void CastController::connectLive(const QString& device_id, const QString& url, const QString& title)
{
    connect_to(device_id, {.url = url.toStdString(), .title = title.toStdString(), .live = true});
}

void CastController::connect_to(const QString& device_id, const cast::Media& media)
{
    if (busy_ || connected()) {
        return;
    }
    // Ids are looked up among the results of the last search. An unknown id and an address that
    // cannot be cast get the same answer.
    const auto found = std::ranges::find(devices_, device_id.toStdString(), &cast::Device::id);
    if (found == devices_.end() || !cast::is_castable(media.url)) {
        message_ = NOT_CASTABLE;
        Q_EMIT changed();
        return;
    }
    candidates_ = candidates_of(media);
    submit(
        CONNECTING,
        [device = *found, candidates = candidates_, stop = generation_.get_token()] {
            return open_connection(device, candidates, stop);
        },
        [this, name = display_name(*found), media](Connection connection) {
            // The controller counts as connected only from here, with the media already accepted.
            cast_ = std::move(connection.receiver);
            // If the second of three candidates was accepted, this is 1, and a later playback
            // failure goes on to index 2.
            candidate_index_ = connection.accepted_candidate;
            name_ = name;
            begin_media(media);
            // refresh() uses `cast_` without a check, so the timer runs only while a receiver is
            // held: it starts after the assignment and stops before the pointer is cleared.
            timer_.start();
            Q_EMIT transferred();
        });
}

void CastController::disconnectDevice()
{
    if (!connected() || busy_) {
        return;
    }
    submit(
        DISCONNECTING,
        [receiver = cast_] {
            receiver->stop_media();
            receiver->disconnect();
            return true;
        },
        [this, position = position_, playing = playing_](bool) {
            // The position and play state were captured when the user asked. Polls go on while the
            // TV is stopping, and what they read then does not reach `returned`.
            timer_.stop();
            cast_.reset();
            name_.clear();
            Q_EMIT returned(position, playing);
        });
}

void CastController::load(const QString& url, const QString& title, double position)
{
    load_media({url.toStdString(), title.toStdString(), std::max(0.0, position)});
}

void CastController::loadLive(const QString& url, const QString& title)
{
    load_media({.url = url.toStdString(), .title = title.toStdString(), .live = true});
}

void CastController::load_media(const cast::Media& media)
{
    // Silently ignored when there is no connection, when other work is under way or when the
    // address cannot be cast.
    if (connected() && !busy_ && cast::is_castable(media.url)) {
        candidates_ = candidates_of(media);
        candidate_index_ = 0;
        load_candidate();
    }
}

void CastController::load_candidate()
{
    const cast::Media media = candidates_[candidate_index_];
    submit(
        media.live ? LOADING_CHANNEL : LOADING_EPISODE,
        [receiver = cast_, media] {
            if (!receiver->load(media)) {
                // A refusal becomes an exception so that `attempt` gives nothing and the failure
                // handler below runs.
                throw cast::CastError(media.live ? "cast live load failed" : "cast load failed");
            }
            return true;
        },
        [this, media](bool) { begin_media(media); },
        [this] {
            // Each retry moves the index forward, so the tries end with the list: candidates 0, 1
            // and 2 are tried in turn, and then the failure message stays.
            if (has_next_candidate()) {
                ++candidate_index_;
                load_candidate();
            }
        });
}

/// Until the next poll the properties must not show the former media, whose end would pass for this one's.
void CastController::begin_media(const cast::Media& media)
{
    position_ = media.position;
    duration_ = 0;
    playing_ = media.autoplay;
    end_reported_ = false;
}

void CastController::toggle()
{
    // `playing_` is not changed here; the next poll that reports Playing or Paused does it.
    command(playing_ ? &cast::Receiver::pause : &cast::Receiver::play);
}

void CastController::seek(double seconds)
{
    command([seconds](cast::Receiver& receiver) { receiver.seek(std::max(0.0, seconds)); });
}

void CastController::setVolume(double value)
{
    // Held between 0 and 1: 1.7 becomes 1, and -0.2 becomes 0.
    command([value](cast::Receiver& receiver) { receiver.set_volume(std::min(1.0, std::max(0.0, value))); });
}

void CastController::close()
{
    // Installs a fresh stop source and stops the old one, so work in progress is cancelled but a
    // later search or connection is not.
    std::exchange(generation_, {}).request_stop();
    timer_.stop();
    // The cancelled work returns early from its handler without clearing this, so it must be
    // cleared here.
    busy_ = false;
    // Closes the link without stopping the media, unlike disconnectDevice().
    release(std::exchange(cast_, nullptr), false);
    Q_EMIT changed();
}

void CastController::refresh()
{
    using cast::PlayerState;
    // In this order: a link lost is frozen by then, and its failure is never shown beside a running position.
    const bool linked = cast_->linked();
    const cast::MediaStatus status = cast_->status();
    // A status without a position keeps the last one known.
    position_ = status.position.value_or(position_);
    duration_ = status.duration;
    // Finished and Failed, among others, leave the play state as it was.
    if (status.state == PlayerState::Playing || status.state == PlayerState::Paused) {
        playing_ = status.state == PlayerState::Playing;
    }
    // A lost link comes before anything the last status said. While work is under way, its own
    // message and outcome take precedence over all three cases.
    if (!linked && !busy_) {
        message_ = FAILED; // a TV switched off or out of reach, as any command to it would now say
    } else if (status.state == PlayerState::Failed && !busy_) {
        handle_receiver_error(status);
    } else if (status.state == PlayerState::Finished && !busy_ && !end_reported_) {
        // Later polls may still read Finished, so the flag limits the signal to one for each
        // media; begin_media() clears it.
        end_reported_ = true;
        playing_ = false;
        Q_EMIT finished();
    }
    Q_EMIT changed();
}

void CastController::handle_receiver_error(const cast::MediaStatus& status)
{
    // Moves on when the failure names the current candidate's address, or no address at all. With
    // no candidate left, or with another address named, the user is told that the content cannot
    // be played.
    if (has_next_candidate()
        && (!status.content_id || status.content_id == candidates_[candidate_index_].url)) {
        ++candidate_index_;
        // Sets `busy_`, so polls that still see the old failure do not skip a further candidate.
        load_candidate();
    } else {
        message_ = UNPLAYABLE;
    }
}

} // namespace vesko
