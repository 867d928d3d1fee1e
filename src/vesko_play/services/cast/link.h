#pragma once

/// The TLS connection to one receiver. It runs on a thread of its own, so that heartbeats are answered while
/// the caller blocks.

#include "vesko_play/services/cast/device_directory.h"
#include "vesko_play/services/cast/message.h"

#include <QObject>

#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vesko::cast {

class Link : public QObject {
    Q_OBJECT

public:
    /// All run on the link's thread. `heard` comes for every frame, heartbeats included, before `received`
    /// sees it; `closed` comes last, and once.
    struct Handlers {
        std::function<void(const Message&)> received;
        std::function<void()> closed;
        std::function<void()> heard;
    };

    /// Starts connecting and returns.
    Link(const Device& device, Handlers handlers);
    ~Link() override;

    /// From any thread. Messages wait until the connection is up.
    void send(const Message& message);
    /// Hands what was sent to the system, closes the connection and waits for the thread, which is prompt.
    void close();

Q_SIGNALS:
    /// Tells the link's thread that there is something to send, or that it must stop.
    void woken();

private:
    void run(const Device& device, const std::stop_token& stop);
    std::string take_outgoing();
    void dispatch(const Message& message);

    Handlers handlers_;
    std::mutex mutex_;
    std::string outgoing_;
    std::jthread thread_;
};

} // namespace vesko::cast
