#pragma once

/// The rules of playback: where to resume, when to save, when to advance, when to give up, and which output
/// plays.

#include "vesko_play/view/player/media_output.h"
#include "vesko_play/view/player/playable.h"

#include <QPointer>
#include <QTimer>

#include <chrono>

namespace vesko {

class CastOutput;

/// Times are in seconds, but for the saved progress, which is in milliseconds.
class PlaybackSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vesko::MediaOutput* video READ video WRITE set_video REQUIRED)
    Q_PROPERTY(QObject* castController READ cast_controller WRITE set_cast_controller)

    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    Q_PROPERTY(bool hasNext READ has_next NOTIFY changed)
    Q_PROPERTY(bool casting READ casting NOTIFY changed)
    Q_PROPERTY(bool started READ started NOTIFY changed)
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    Q_PROPERTY(bool paused READ paused NOTIFY changed)
    Q_PROPERTY(bool seekable READ seekable NOTIFY changed)
    Q_PROPERTY(double position READ position NOTIFY changed)
    Q_PROPERTY(double duration READ duration NOTIFY changed)
    Q_PROPERTY(double volume READ volume NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    struct Timing {
        std::chrono::milliseconds save_interval = std::chrono::seconds(10);
        /// A held arrow key seeks many times a second; only where it stops is saved.
        std::chrono::milliseconds save_after_seek = std::chrono::milliseconds(500);
        std::chrono::milliseconds stall_limit = std::chrono::seconds(18);
    };

    explicit PlaybackSession(QObject* parent = nullptr) : PlaybackSession(Timing(), parent) {}
    explicit PlaybackSession(Timing timing, QObject* parent = nullptr);

    MediaOutput* video() const { return video_; }
    void set_video(MediaOutput* video);
    QObject* cast_controller() const { return cast_controller_; }
    void set_cast_controller(QObject* controller);

    bool active() const { return !queue_.isEmpty(); }
    QString title() const { return queue_.value(0).title; }
    QString subtitle() const { return queue_.value(0).subtitle; }
    bool live() const { return queue_.value(0).live; }
    bool has_next() const { return queue_.size() > 1; }
    bool casting() const { return casting_; }
    bool started() const { return state_.started; }
    bool waiting() const { return active() && error_.isEmpty() && (!state_.started || state_.buffering); }
    bool paused() const { return state_.paused; }
    bool seekable() const { return state_.started && state_.duration > 0 && !live(); }
    double position() const { return state_.position; }
    double duration() const { return state_.duration; }
    double volume() const { return casting_ ? tv_volume_ : volume_; }
    QString error() const { return error_; }

    Q_INVOKABLE void play_movie(const QVariantMap& card, bool from_start);
    Q_INVOKABLE void play_episode(const QVariantMap& series, const QVariantMap& episode, bool from_start);
    Q_INVOKABLE void play_channel(const QVariantMap& card);
    Q_INVOKABLE void play_next();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void close();

    Q_INVOKABLE void toggle_pause();
    Q_INVOKABLE void seek(double position);
    Q_INVOKABLE void set_volume(double volume);
    Q_INVOKABLE void toggle_mute();
    /// Also for the moment before the program quits.
    Q_INVOKABLE void save_progress();

    Q_INVOKABLE void cast_to(const QString& device_id);
    Q_INVOKABLE void stop_casting();

Q_SIGNALS:
    void changed();
    /// On closing it comes after the last `progressReached`.
    void activeChanged();
    /// The snapshot that `salvar_progresso` takes.
    void progressReached(const QVariantMap& snapshot);
    /// "playing" or "failed".
    void healthReported(const QString& state);

private:
    void listen_to(MediaOutput* source);
    MediaOutput& output() const;
    MediaOutput::Request request(double start, bool paused) const;

    void open(QList<Playable> queue, bool from_start);
    void load(double start, bool paused = false);
    void fail(const QString& message);
    void on_state_changed();
    void on_ended();
    void on_took_over(const QString& url);
    void on_handed_back(double position, bool playing);

    Timing timing_;
    QPointer<MediaOutput> video_;
    QObject* cast_controller_ = nullptr;
    CastOutput* tv_ = nullptr;
    bool casting_ = false;

    QList<Playable> queue_; ///< what is playing, then what follows it
    MediaOutput::State state_;
    QString error_;

    double volume_ = 1;
    double tv_volume_ = 0.5; ///< the TV's own level is not known until it is set
    double unmuted_volume_ = 1;

    QTimer save_timer_;
    QTimer stall_timer_;
};

} // namespace vesko
