#pragma once

/// Sends the current stream to a TV and controls it there, without ever blocking the interface.

#include "vesko_play/services/cast/device_directory.h"
#include "vesko_play/services/cast/media.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <QVariantList>

#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

namespace vesko {

namespace cast {
class Receiver;
struct MediaStatus;
} // namespace cast

/// Positions and durations are in seconds.
class CastController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList devices READ devices NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString deviceName READ device_name NOTIFY changed)
    Q_PROPERTY(double position READ position NOTIFY changed)
    Q_PROPERTY(double duration READ duration NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)

public:
    /// Blocks on the device thread for as long as it is given.
    using Discovery =
        std::function<std::vector<cast::Device>(std::chrono::milliseconds, const std::stop_token&)>;

    explicit CastController(Discovery discovery);
    ~CastController() override;

    QVariantList devices() const;
    bool busy() const { return busy_; }
    bool connected() const { return cast_ != nullptr; }
    QString message() const { return message_; }
    QString device_name() const { return name_; }
    double position() const { return position_; }
    double duration() const { return duration_; }
    bool playing() const { return playing_; }

    // NOLINTBEGIN(readability-identifier-naming): the names that the interface calls
public Q_SLOTS:
    void discover();
    void connectDevice(const QString& device_id, const QString& url, const QString& title, double position,
                       bool autoplay);
    void connectLive(const QString& device_id, const QString& url, const QString& title);
    void disconnectDevice();
    void load(const QString& url, const QString& title, double position);
    void loadLive(const QString& url, const QString& title);
    void toggle();
    void seek(double seconds);
    void setVolume(double value);
    /// Abandons whatever is in flight and lets go of the TV, which plays on by itself.
    void close();
    // NOLINTEND(readability-identifier-naming)

Q_SIGNALS:
    void changed();
    void transferred();
    void returned(double position, bool playing);
    void finished();

private:
    template <typename Work, typename Done>
    void submit(const QString& message, Work work, Done done, std::function<void()> failed = {});
    void command(std::function<void(cast::Receiver&)> call);
    void release(std::shared_ptr<cast::Receiver> receiver, bool stop_media);

    void connect_to(const QString& device_id, const cast::Media& media);
    void load_media(const cast::Media& media);
    void load_candidate();
    bool has_next_candidate() const { return candidate_index_ + 1 < candidates_.size(); }
    void begin_media(const cast::Media& media);
    void refresh();
    void handle_receiver_error(const cast::MediaStatus& status);

    Discovery discovery_;
    std::vector<cast::Device> devices_;
    std::shared_ptr<cast::Receiver> cast_;
    bool busy_ = false;
    QString message_;
    QString name_;

    double position_ = 0;
    double duration_ = 0;
    bool playing_ = false;
    bool end_reported_ = false;

    /// The forms of the current media, to be tried in turn: two for most channels, otherwise one.
    std::vector<cast::Media> candidates_;
    std::size_t candidate_index_ = 0;

    /// Stopped and replaced by `close`, which ends the waits of earlier work and makes its outcome stale.
    std::stop_source generation_;
    QTimer timer_;
    QThreadPool pool_; ///< the device thread
};

} // namespace vesko
