/*
 * Holds one TLS connection on a thread with its own event loop. Senders on any thread append
 * frames to a buffer guarded by the mutex and emit `woken`, which is queued to that loop, where
 * the buffer is written out. Incoming bytes go through a FrameReader to dispatch, which answers
 * pings and hands other channels to the handlers. A stop, an error, too long a silence or an
 * overfull write buffer quits the loop.
 */
#include "vesko_play/services/cast/link.h"

#include "vesko_play/support/app_logging.h"
#include "vesko_play/support/log.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QTimer>

#include <utility>

namespace vesko::cast {
namespace {

constexpr std::chrono::seconds PING_INTERVAL(5);
/// A TV that loses power closes nothing; it only stops answering. Two heartbeats unanswered are enough.
constexpr std::chrono::seconds SILENCE_LIMIT = 2 * PING_INTERVAL;
constexpr qint64 MAX_BUFFERED_BYTES = 1 << 20;

} // namespace

Link::Link(const Device& device, Handlers handlers) : handlers_(std::move(handlers))
{
    // The device is copied, since the caller's reference may be gone before the thread uses it.
    thread_ = std::jthread([this, device](const std::stop_token& stop) {
        set_thread_name("vesko-cast-link");
        run_guarded([&] { run(device, stop); });
        run_guarded(handlers_.closed);
    });
}

Link::~Link()
{
    // The destructor of jthread would request the stop and join too, but without waking the loop.
    close();
}

void Link::send(const Message& message)
{
    {
        const std::lock_guard lock(mutex_);
        outgoing_ += encode_frame(message);
    }
    // A signal sent before run has connected it is lost, but the frame is not: it waits in the
    // buffer until the socket is encrypted.
    Q_EMIT woken();
}

void Link::close()
{
    // Makes a second close do nothing. A handler must not call this, as the link's thread cannot
    // join itself.
    if (thread_.joinable()) {
        thread_.request_stop();
        Q_EMIT woken();
        thread_.join();
    }
}

void Link::run(const Device& device, const std::stop_token& stop)
{
    QEventLoop loop;
    QSslSocket socket;
    QTimer ping;
    QTimer silence;
    FrameReader reader;

    const auto write = [&] {
        if (socket.isEncrypted()) {
            socket.write(QByteArray::fromStdString(take_outgoing()));
            // The loop may quit just below, leaving no later turn in which to write.
            socket.flush();
        }
        if (stop.stop_requested() || socket.encryptedBytesToWrite() > MAX_BUFFERED_BYTES) {
            loop.quit();
        }
    };
    const auto read = [&] {
        // Any bytes restart the countdown, not only a PONG.
        silence.start();
        try {
            reader.append(socket.readAll().toStdString());
            while (const auto message = reader.next()) {
                dispatch(*message);
            }
        } catch (const std::exception&) {
            loop.quit();
        }
    };
    connect(this, &Link::woken, &loop, write, Qt::QueuedConnection);
    connect(&socket, &QSslSocket::encrypted, &loop, write, Qt::QueuedConnection);
    connect(&socket, &QSslSocket::readyRead, &loop, read);
    // Whatever ends the connection from the other side, a TLS goodbye or a socket closed or reset, the socket
    // reports as an error before it says that it is disconnected.
    connect(&socket, &QSslSocket::errorOccurred, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    connect(&silence, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&ping, &QTimer::timeout, &loop, [this] {
        send(Message::to(PLATFORM_ID, HEARTBEAT_CHANNEL, {{"type", "PING"}}));
    });

    // Receivers sign their own certificates, so there is nothing to verify them against.
    socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.setReadBufferSize(MAX_BUFFERED_BYTES);
    socket.connectToHostEncrypted(QHostAddress(device.ipv4).toString(), device.port);
    ping.start(PING_INTERVAL);
    silence.start(SILENCE_LIMIT);

    // Catches a close whose signal came before the connection above: the stop is requested before
    // `woken` is emitted.
    if (!stop.stop_requested()) {
        loop.exec();
    }
    // The reader and timers are destroyed before the socket, whose own destruction could otherwise
    // still call `read`.
    socket.disconnect(&loop);
}

std::string Link::take_outgoing()
{
    const std::lock_guard lock(mutex_);
    return std::exchange(outgoing_, {});
}

void Link::dispatch(const Message& message)
{
    handlers_.heard();
    if (message.channel != HEARTBEAT_CHANNEL) {
        handlers_.received(message);
    } else if (message.type() == "PING") {
        send(Message::to(message.source, HEARTBEAT_CHANNEL, {{"type", "PONG"}}));
    }
}

} // namespace vesko::cast
