#pragma once

/// Plays in the window through libmpv. Every call into it is asynchronous, so no stream can block the
/// interface.

#include "vesko_play/view/player/media_output.h"

#include <QDeadlineTimer>

#include <cstdint>
#include <initializer_list>
#include <memory>

struct mpv_event;
struct mpv_event_property;

namespace vesko {

class MpvCore;

class MpvOutput : public MediaOutput {
    Q_OBJECT

public:
    using MediaOutput::MediaOutput;

    void load(const Request& request) override;
    void stop() override;
    void set_paused(bool paused) override;
    void seek(double position) override;
    void set_volume(double volume) override;

    /// Null until the first load: the program starts without waiting for mpv.
    const std::shared_ptr<MpvCore>& core() const { return core_; }

Q_SIGNALS:
    /// The video item must be drawn again, or must create its renderer.
    void repaint_needed();

private:
    /// Events of the former file keep arriving for a while after a new one is asked for.
    enum class Phase { Idle, AwaitingRenderer, Requested, Accepted, Open };

    bool start_core();
    void open_when_ready();
    void command(std::initializer_list<const char*> arguments, std::uint64_t reply_id = 0);
    void set_property(const char* name, const QByteArray& value);

    void drain_events();
    void handle(const mpv_event& event);
    void handle_file_event(const mpv_event& event);
    void handle_property(const mpv_event_property& property);

    std::shared_ptr<MpvCore> core_;
    QString url_;
    Phase phase_ = Phase::Idle;
    std::uint64_t load_id_ = 0;
    QDeadlineTimer seek_settled_;
    double volume_ = 1;
};

} // namespace vesko
