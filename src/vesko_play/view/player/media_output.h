#pragma once

/// Something that plays a stream: the video in the window, or a TV. The playback rules know only this much.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vesko {

class MediaOutput : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    struct Request {
        QString url;
        QString title;
        bool live = false;
        double start = 0; ///< in seconds, like every time here
        bool paused = false;
    };

    struct State {
        /// The requested media is playing from its start point. Until then the position means nothing.
        bool started = false;
        bool paused = false;
        bool buffering = false;
        double position = 0;
        double duration = 0; ///< 0 while unknown
    };

    using QObject::QObject;

    virtual void load(const Request& request) = 0;
    virtual void stop() = 0;
    virtual void set_paused(bool paused) = 0;
    virtual void seek(double position) = 0;
    /// From 0 to 1.
    virtual void set_volume(double volume) = 0;

    const State& state() const { return state_; }

Q_SIGNALS:
    void changed();
    /// The stream ran out, which for a cut one is before its end.
    void ended();
    void failed();

protected:
    State& edit_state() { return state_; }

private:
    State state_;
};

} // namespace vesko
