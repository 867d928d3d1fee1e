/*
 * Plays a request through mpv by queueing commands and turning the events that come back into
 * state and signals. load() leaves the request in AwaitingRenderer, and open_when_ready() sends it
 * once a renderer exists. The reply to that command and then the start of a file lead through
 * Accepted to Open, the one phase in which events change the state. Core signals arrive through
 * queued connections, so the state is not touched from mpv's threads.
 */
#include "vesko_play/view/player/mpv_output.h"

#include "vesko_play/support/app_logging.h"
#include "vesko_play/support/log.h"
#include "vesko_play/view/player/mpv_core.h"
#include "vesko_play/view/player/playable.h"

#include <mpv/client.h>

#include <chrono>
#include <cmath>
#include <string_view>
#include <vector>

namespace vesko {
namespace {

constexpr Logger LOG("vesko_play.view.player");

/// mpv reports the position with every frame; the interface needs it a few times a second.
constexpr double POSITION_STEP = 0.2;

/// For this long after a seek, a position farther than `SEEK_REACH` from the one shown dates from before it.
/// No event can end the wait: those of successive seeks look alike, and an impossible seek has none.
constexpr std::chrono::seconds SEEK_SETTLING(3);
constexpr double SEEK_REACH = 1;

// Three decimals and a point in any locale, as mpv reads them: 90.5 gives "90.500".
QByteArray seconds_text(double seconds)
{
    return QByteArray::number(seconds, 'f', 3);
}

} // namespace

void MpvOutput::load(const Request& request)
{
    stop();
    if (!is_playable_address(request.url) || !start_core()) {
        Q_EMIT failed();
        return;
    }
    url_ = request.url;
    edit_state() = {.paused = request.paused, .position = request.start};
    phase_ = Phase::AwaitingRenderer;
    // Opens at once if the renderer exists already. If not, the repaint asked for below lets the
    // video item create one, and renderer_changed leads back here.
    open_when_ready();
    Q_EMIT repaint_needed();
    Q_EMIT changed();
}

void MpvOutput::stop()
{
    if (phase_ != Phase::Idle) {
        command({"stop"});
    }
    phase_ = Phase::Idle;
    seek_settled_ = {};
    edit_state() = {};
}

void MpvOutput::set_paused(bool paused)
{
    edit_state().paused = paused;
    set_property("pause", paused ? "yes" : "no");
    Q_EMIT changed();
}

void MpvOutput::seek(double position)
{
    // The target is shown before mpv gets there; the deadline lets handle_property() hold back
    // positions that date from before the seek.
    seek_settled_.setRemainingTime(SEEK_SETTLING);
    edit_state().position = position;
    command({"seek", seconds_text(position).constData(), "absolute"});
    Q_EMIT changed();
}

void MpvOutput::set_volume(double volume)
{
    // Kept because there may be no core yet: start_core() applies it later. mpv counts in percent,
    // so 0.5 is sent as 50.
    volume_ = volume;
    set_property("volume", QByteArray::number(volume * 100));
}

bool MpvOutput::start_core()
{
    // The core is made once and kept across loads. If its constructor throws, core_ stays null and
    // the next load tries again.
    if (!core_) {
        run_guarded([this] {
            core_ = std::make_shared<MpvCore>();
            connect(core_.get(), &MpvCore::events_pending, this, &MpvOutput::drain_events,
                    Qt::QueuedConnection);
            connect(core_.get(), &MpvCore::frame_pending, this, &MpvOutput::repaint_needed,
                    Qt::QueuedConnection);
            connect(core_.get(), &MpvCore::renderer_changed, this, &MpvOutput::open_when_ready,
                    Qt::QueuedConnection);
            mpv_observe_property(core_->handle(), 0, "time-pos", MPV_FORMAT_DOUBLE);
            mpv_observe_property(core_->handle(), 0, "duration", MPV_FORMAT_DOUBLE);
            mpv_observe_property(core_->handle(), 0, "paused-for-cache", MPV_FORMAT_FLAG);
            set_volume(volume_);
            drain_events(); // mpv wakes nobody again until its queue has been emptied
        });
    }
    return core_ != nullptr;
}

void MpvOutput::open_when_ready()
{
    if (phase_ != Phase::AwaitingRenderer || !core_->has_renderer()) {
        return;
    }
    phase_ = Phase::Requested;
    // The property outlasts a file, so "none" must clear the start point of the one before. It and
    // the pause state go ahead of loadfile, to be in force when the file opens.
    set_property("start", state().position > 0 ? seconds_text(state().position) : "none");
    set_property("pause", state().paused ? "yes" : "no");
    // Counting up before use makes the first id 1, so no load shares the id 0 of the other
    // commands.
    command({"loadfile", url_.toUtf8().constData()}, ++load_id_);
}

void MpvOutput::command(std::initializer_list<const char*> arguments, std::uint64_t reply_id)
{
    if (core_) {
        std::vector<const char*> terminated(arguments);
        terminated.push_back(nullptr);
        mpv_command_async(core_->handle(), reply_id, terminated.data());
    }
}

void MpvOutput::set_property(const char* name, const QByteArray& value)
{
    command({"set", name, value.constData()});
}

void MpvOutput::drain_events()
{
    for (;;) {
        // A timeout of 0 returns at once, with MPV_EVENT_NONE when the queue is empty. The event
        // is valid until the next mpv_wait_event, so it is handled before the loop goes on.
        const mpv_event* const event = mpv_wait_event(core_->handle(), 0);
        if (event->event_id == MPV_EVENT_NONE) {
            return;
        }
        handle(*event);
    }
}

void MpvOutput::handle(const mpv_event& event)
{
    // Example: file 1 is open and load() asks for file 2. The end of file 1 arrives in Requested
    // and is dropped, as is a late reply with id 1 once load_id_ is 2. Reply 2 gives Accepted, and
    // the next start of a file gives Open.
    if (phase_ == Phase::Requested && event.event_id == MPV_EVENT_COMMAND_REPLY
        && event.reply_userdata == load_id_) {
        phase_ = Phase::Accepted;
    } else if (phase_ == Phase::Accepted && event.event_id == MPV_EVENT_START_FILE) {
        phase_ = Phase::Open;
    } else if (phase_ == Phase::Open) {
        handle_file_event(event);
    }
}

void MpvOutput::handle_file_event(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_PLAYBACK_RESTART:
        edit_state().started = true;
        // Observers hear nothing when this file is exactly as long as the last one.
        mpv_get_property_async(core_->handle(), 0, "duration", MPV_FORMAT_DOUBLE);
        Q_EMIT changed();
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
    case MPV_EVENT_GET_PROPERTY_REPLY:
        handle_property(*static_cast<const mpv_event_property*>(event.data));
        break;
    case MPV_EVENT_END_FILE: {
        const auto& end = *static_cast<const mpv_event_end_file*>(event.data);
        if (end.reason == MPV_END_FILE_REASON_REDIRECT) {
            phase_ = Phase::Accepted; // the address held a playlist, whose first entry opens next
        } else if (end.reason == MPV_END_FILE_REASON_EOF) {
            Q_EMIT ended();
        } else {
            LOG.warning("Falha na reprodução: {}", mpv_error_string(end.error));
            Q_EMIT failed();
        }
        break;
    }
    default:
        break;
    }
}

void MpvOutput::handle_property(const mpv_event_property& property)
{
    // A property without a value comes with another format and no data, so the format is checked
    // before the data is read.
    if (property.format == MPV_FORMAT_FLAG) {
        edit_state().buffering = *static_cast<const int*>(property.data) != 0;
        Q_EMIT changed();
    }
    if (property.format != MPV_FORMAT_DOUBLE || !state().started) {
        return;
    }
    const double seconds = *static_cast<const double*>(property.data);
    // With 100 shown and a seek to 500, a report of 100.2 is 399.8 away and is ignored until the 3
    // seconds are over, while 500.3 is taken at once. A report of 500.1 is too small a step to
    // show.
    const double moved = std::abs(seconds - state().position);
    if (property.name == std::string_view("duration")) {
        edit_state().duration = seconds;
        Q_EMIT changed();
    } else if (moved >= POSITION_STEP && (moved < SEEK_REACH || seek_settled_.hasExpired())) {
        edit_state().position = seconds;
        Q_EMIT changed();
    }
}

} // namespace vesko
