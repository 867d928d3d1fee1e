#pragma once

/// A stand-in Cast receiver on real TLS. It is as strict as a real one: it ignores a sender without a virtual
/// connection, and refuses commands for another media session. It runs on the calling thread's event loop.

#include "vesko_play/services/cast/device_directory.h"
#include "vesko_play/services/cast/message.h"

#include <QPointer>
#include <QSslServer>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vesko::test {

class CastReceiver {
public:
    static constexpr const char* ID = "0a1b2c3d-0000-4000-8000-00000000cafe";
    static constexpr double DURATION = 1800;

    CastReceiver();

    cast::Device device() const;
    /// A discovery that finds this receiver at once.
    auto discovery() const
    {
        return [found = device()](auto&&...) { return std::vector{found}; };
    }

    /// Loads of the addresses that match are refused.
    void refuse(std::function<bool(const std::string& url)> matches) { refuses_ = std::move(matches); }
    /// Requests are taken, but answered only by `answer_held`.
    void hold_answers() { holding_ = true; }
    /// Answers what was held, in order, and from then on answers at once.
    void answer_held();
    /// Reports, unasked, that the media ended with "FINISHED" or "ERROR".
    void end_media(const std::string& idle_reason);
    void send_bytes(const std::string& bytes);
    /// Sends a heartbeat unasked, as receivers do every few seconds while they play; the sender's answer
    /// shows in `received("PONG")`.
    void send_heartbeat();
    /// Drops the connection, as a TV that is switched off does.
    void switch_off();
    /// Ends the connection in good order, a TLS goodbye first, and takes the next one.
    void hang_up() { socket_->disconnectFromHost(); }
    /// Reads on but answers nothing, heartbeats included, as a TV that loses its power does. A new connection
    /// finds it answering again.
    void fall_silent() { silent_ = true; }

    bool connected() const;
    /// The payloads of that type received so far.
    std::vector<Json> received(std::string_view type) const;

private:
    void accept();
    void handle(const cast::Message& message);
    void answer(const cast::Message& message);
    void handle_media(const cast::Message& message);
    void reply(const cast::Message& request, Json payload);
    void send(const cast::Message& message);
    Json media_status(Json report) const;

    cast::FrameReader reader_;
    std::vector<Json> received_;
    std::set<std::string> connections_;
    std::function<bool(const std::string&)> refuses_;
    bool holding_ = false;
    bool silent_ = false;
    std::vector<cast::Message> held_;
    bool launched_ = false;
    int media_session_ = 0;
    QPointer<QTcpSocket> socket_;
    QSslServer server_;
};

} // namespace vesko::test
