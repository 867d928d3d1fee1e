/*
 * Plays a queue of titles, its first entry being the current one, on the window's video or on a
 * TV. casting_ selects the output, whose state is copied into state_ at each change. open()
 * replaces the queue, the end of a title moves on to the next or closes, and a failure keeps the
 * queue and the position for retry(). Progress is saved before a step that replaces the queue or
 * the state it is read from.
 */
#include "vesko_play/view/player/playback_session.h"

#include "vesko_play/controllers/cast_controller.h"
#include "vesko_play/view/player/cast_output.h"

#include <algorithm>
#include <utility>

namespace vesko {
namespace {

constexpr const char* NO_ADDRESS = "Este conteúdo não tem um endereço que possa ser reproduzido.";
constexpr const char* UNREACHABLE = "O servidor não entregou o vídeo. Confira sua conexão e tente novamente.";
constexpr const char* INTERRUPTED = "A transmissão foi interrompida. Confira sua conexão e tente novamente.";
constexpr const char* REFUSED_BY_TV = "A TV não conseguiu reproduzir este conteúdo.";

/// A stream that runs out earlier than this before its stated end was cut, not watched.
bool reached_end(const MediaOutput::State& state)
{
    // The margin is 2% of the duration but at least 5 seconds: 72 seconds for an hour, 5 for a
    // clip of 100 seconds.
    return state.duration - state.position <= std::max(5.0, state.duration * 0.02);
}

} // namespace

PlaybackSession::PlaybackSession(Timing timing, QObject* parent) : QObject(parent), timing_(timing)
{
    save_timer_.setSingleShot(true);
    connect(&save_timer_, &QTimer::timeout, this, &PlaybackSession::save_progress);
    stall_timer_.setSingleShot(true);
    stall_timer_.setInterval(timing.stall_limit);
    connect(&stall_timer_, &QTimer::timeout, this,
            [this] { fail(state_.started ? INTERRUPTED : UNREACHABLE); });
}

void PlaybackSession::set_video(MediaOutput* video)
{
    video_ = video;
    listen_to(video);
}

void PlaybackSession::set_cast_controller(QObject* controller)
{
    auto* const cast = qobject_cast<CastController*>(controller);
    // The first controller given stays; a later call, or an object of another type, changes
    // nothing.
    if (cast == nullptr || tv_ != nullptr) {
        return;
    }
    cast_controller_ = controller;
    tv_ = new CastOutput(*cast, this);
    listen_to(tv_);
    connect(tv_, &CastOutput::took_over, this, &PlaybackSession::on_took_over);
    connect(tv_, &CastOutput::handed_back, this, &PlaybackSession::on_handed_back);
}

void PlaybackSession::listen_to(MediaOutput* source)
{
    // Drops signals that no longer matter: those after close() or a failure, and those of the
    // output not in use, such as a TV still connecting.
    const auto forward = [this, source](auto signal, auto handler) {
        connect(source, signal, this, [this, source, handler] {
            if (active() && error_.isEmpty() && source == &output()) {
                handler();
            }
        });
    };
    forward(&MediaOutput::changed, [this] { on_state_changed(); });
    forward(&MediaOutput::ended, [this] { on_ended(); });
    forward(&MediaOutput::failed, [this] { fail(casting_ ? REFUSED_BY_TV : UNREACHABLE); });
}

MediaOutput& PlaybackSession::output() const
{
    return casting_ ? *static_cast<MediaOutput*>(tv_) : *video_;
}

MediaOutput::Request PlaybackSession::request(double start, bool paused) const
{
    const Playable& current = queue_.first();
    // A live stream has no start point and cannot open paused, whatever the caller asks for.
    return {current.url, current.title, current.live, current.live ? 0 : start, paused && !current.live};
}

void PlaybackSession::play_movie(const QVariantMap& card, bool from_start)
{
    open({Playable::movie(card)}, from_start);
}

void PlaybackSession::play_episode(const QVariantMap& series, const QVariantMap& episode, bool from_start)
{
    open(Playable::episodes_from(series, episode), from_start);
}

void PlaybackSession::play_channel(const QVariantMap& card)
{
    open({Playable::channel(card)}, true);
}

void PlaybackSession::play_next()
{
    if (has_next()) {
        open(queue_.mid(1), false);
    }
}

void PlaybackSession::open(QList<Playable> queue, bool from_start)
{
    // Must come first: it reads the queue and state of the former title, which are replaced below.
    save_progress();
    const bool was_active = active();
    queue_ = std::move(queue);
    state_ = {};
    if (!was_active) {
        Q_EMIT activeChanged();
    }
    load(from_start ? 0 : queue_.first().resume_position);
}

void PlaybackSession::retry()
{
    if (active()) {
        load(state_.position);
    }
}

void PlaybackSession::load(double start, bool paused)
{
    // Cleared before the output is asked to load, since listen_to() drops signals while an error
    // is set. The start goes into state_ at once, so that retry() has it even if playback never
    // begins.
    error_.clear();
    state_ = {.position = start};
    if (!is_playable_address(queue_.first().url)) {
        fail(NO_ADDRESS);
        return;
    }
    if (!casting_) {
        stall_timer_.start();
    }
    Q_EMIT changed();
    output().load(request(start, paused));
}

void PlaybackSession::close()
{
    if (!active()) {
        return;
    }
    save_progress();
    stall_timer_.stop();
    queue_.clear();
    state_ = {};
    error_.clear();
    // casting_ is still unchanged here so that the stop reaches the TV if that is playing. Once it
    // is false, a later handed_back loads nothing.
    output().stop();
    if (!casting_ && tv_ != nullptr) {
        tv_->stop(); // a TV still connecting was asked for this title, not for whatever plays next
    }
    casting_ = false;
    Q_EMIT changed();
    Q_EMIT activeChanged();
}

void PlaybackSession::fail(const QString& message)
{
    // Saved while state_ still describes what was playing; below, just its position and duration
    // are kept, the position for retry().
    save_progress();
    stall_timer_.stop();
    video_->stop();
    error_ = message;
    state_ = {.position = state_.position, .duration = state_.duration};
    Q_EMIT changed();
    Q_EMIT healthReported("failed");
}

void PlaybackSession::toggle_pause()
{
    if (state_.started) {
        output().set_paused(!state_.paused);
    }
}

void PlaybackSession::seek(double position)
{
    if (seekable()) {
        // The last second stays, so that seeking past the end still shows it.
        output().seek(std::clamp(position, 0.0, std::max(0.0, state_.duration - 1)));
        // Replaces any running countdown, so a run of quick seeks is saved once, after the last.
        save_timer_.start(timing_.save_after_seek);
    }
}

// The TV and the window each keep their own volume, and casting_ picks the one to change.
void PlaybackSession::set_volume(double volume)
{
    (casting_ ? tv_volume_ : volume_) = std::clamp(volume, 0.0, 1.0);
    output().set_volume(this->volume());
    Q_EMIT changed();
}

void PlaybackSession::toggle_mute()
{
    if (volume() > 0) {
        unmuted_volume_ = volume();
        set_volume(0);
    } else {
        set_volume(unmuted_volume_);
    }
}

void PlaybackSession::save_progress()
{
    save_timer_.stop();
    if (!seekable() || queue_.first().progress_key.isEmpty()) {
        return;
    }
    Playable& current = queue_.first();
    // "completed" needs the position to reach the duration, which on_ended() sees to; seek() stops
    // a second short. "restart" is true in just the first report on a title opened as watched,
    // because the exchange clears the mark.
    Q_EMIT progressReached({{"progressKey", current.progress_key},
                            {"positionMs", qRound64(state_.position * 1000)},
                            {"durationMs", qRound64(state_.duration * 1000)},
                            {"completed", state_.position >= state_.duration},
                            {"restart", std::exchange(current.watched, false)}});
}

void PlaybackSession::on_state_changed()
{
    const MediaOutput::State former = std::exchange(state_, output().state());
    const bool advancing = state_.started && !state_.paused;

    // The countdown starts again when the position moves, not at every change, so a stream that
    // stands still while other news arrives still runs into the limit. A paused stream and a TV
    // are not timed.
    if (casting_ || (state_.started && state_.paused)) {
        stall_timer_.stop();
    } else if (state_.position != former.position || !stall_timer_.isActive()) {
        stall_timer_.start();
    }
    if (state_.paused && !former.paused) {
        // Pausing saves at once. While playing, the timer is left alone if it runs, or frequent
        // changes would keep putting the save off.
        save_progress();
    } else if (advancing && !save_timer_.isActive()) {
        save_timer_.start(timing_.save_interval);
    }
    Q_EMIT changed();
    if (state_.started && !former.started) {
        Q_EMIT healthReported("playing");
    }
}

void PlaybackSession::on_ended()
{
    state_ = output().state();
    if (!state_.started || live() || !reached_end(state_)) {
        fail(state_.started ? INTERRUPTED : UNREACHABLE);
        return;
    }
    // Lets the save inside open() or close() report the title as completed: an hour that ends at
    // 3550 of 3600 seconds counts as watched to the end.
    state_.position = state_.duration;
    if (has_next()) {
        play_next();
    } else {
        close();
    }
}

void PlaybackSession::cast_to(const QString& device_id)
{
    if (active() && tv_ != nullptr) {
        save_progress();
        // The window goes on playing until took_over arrives, so a connection that fails
        // interrupts nothing.
        tv_->transfer(device_id, request(state_.position, state_.paused));
    }
}

void PlaybackSession::stop_casting()
{
    if (casting_) {
        save_progress();
        // casting_ stays set until handed_back, which loads the title in the window.
        tv_->stop();
    }
}

void PlaybackSession::on_took_over(const QString& url)
{
    video_->stop();
    stall_timer_.stop();
    casting_ = true;
    error_.clear();
    // Another title may have been opened while the TV was connecting. The TV then plays the old
    // one, so the current one is loaded there instead.
    if (url == queue_.first().url) {
        on_state_changed();
    } else {
        load(state_.position);
    }
}

void PlaybackSession::on_handed_back(double position, bool playing)
{
    // Cleared before load(), which would otherwise go to the TV again.
    if (std::exchange(casting_, false)) {
        // After a load that the TV refused, its position is still that of the former episode.
        load(state_.started ? position : state_.position, state_.started && !playing);
    }
}

} // namespace vesko
