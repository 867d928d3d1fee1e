/*
 * Turns requests to play, pause and seek into calls on the Cast controller, and its signals back
 * into this output's state. A load or a stop is held in waiting_load_ or leaving_, and
 * on_changed() acts on it at the first call that finds the controller idle. A stop goes before a
 * waiting load, and the outcome of a load is read at the next idle call after it was sent.
 */
#include "vesko_play/view/player/cast_output.h"

#include "vesko_play/controllers/cast_controller.h"

#include <utility>

namespace vesko {

CastOutput::CastOutput(CastController& controller, QObject* parent)
    : MediaOutput(parent), controller_(controller)
{
    connect(&controller, &CastController::changed, this, &CastOutput::on_changed);
    connect(&controller, &CastController::transferred, this, [this] {
        if (leaving_) {
            return; // asked for by a player since closed: the `changed` that follows lets the TV go
        }
        // The duration goes back to 0 here; the next idle on_changed() fills it in, since started
        // is now true.
        edit_state() = {
            .started = true, .paused = !controller_.playing(), .position = controller_.position()};
        Q_EMIT took_over(transferred_url_);
    });
    connect(&controller, &CastController::returned, this, [this](double position, bool playing) {
        leaving_ = loading_ = false;
        waiting_load_.reset();
        edit_state() = {};
        Q_EMIT handed_back(position, playing);
    });
    connect(&controller, &CastController::finished, this, [this] {
        if (state().started) {
            edit_state().position = state().duration; // the TV says so only of a media that it played out
            Q_EMIT ended();
        }
    });
}

void CastOutput::transfer(const QString& device_id, const Request& request)
{
    if (controller_.busy()) {
        return;
    }
    transferred_url_ = request.url;
    if (request.live) {
        controller_.connectLive(device_id, request.url, request.title);
    } else {
        controller_.connectDevice(device_id, request.url, request.title, request.start, !request.paused);
    }
}

void CastOutput::load(const Request& request)
{
    edit_state() = {.position = request.start};
    if (!cast::is_castable(request.url.toStdString())) {
        Q_EMIT failed();
        return;
    }
    // A later load replaces one that still waits. The direct call sends it at once if the
    // controller is idle.
    waiting_load_ = request;
    on_changed();
}

void CastOutput::stop()
{
    leaving_ = true;
    on_changed();
}

void CastOutput::set_paused(bool paused)
{
    // The controller is toggled, not set, so this acts just when a change is needed: pausing while
    // playing() is true toggles, pausing again while it is false does nothing.
    if (paused == controller_.playing()) {
        controller_.toggle();
    }
}

void CastOutput::seek(double position)
{
    edit_state().position = position;
    controller_.seek(position);
    Q_EMIT changed();
}

void CastOutput::set_volume(double volume)
{
    controller_.setVolume(volume);
}

void CastOutput::on_changed()
{
    if (controller_.busy()) {
        return;
    }
    // The exchange stands first so that leaving_ is cleared even when the connection has already
    // gone.
    if (std::exchange(leaving_, false) || !controller_.connected()) {
        controller_.disconnectDevice();
        return;
    }
    if (const auto request = std::exchange(waiting_load_, std::nullopt)) {
        loading_ = true;
        if (request->live) {
            controller_.loadLive(request->url, request->title);
        } else {
            controller_.load(request->url, request->title, request->start);
        }
        return;
    }
    // First idle call since the load was sent: a message counts as a refusal, an empty one as a
    // start.
    if (std::exchange(loading_, false)) {
        if (!controller_.message().isEmpty()) {
            Q_EMIT failed();
            return;
        }
        edit_state().started = true;
    }
    if (state().started) {
        edit_state() = {.started = true,
                        .paused = !controller_.playing(),
                        .position = controller_.position(),
                        .duration = controller_.duration()};
        Q_EMIT changed();
    }
}

} // namespace vesko
