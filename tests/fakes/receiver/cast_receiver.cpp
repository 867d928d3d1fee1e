/*
 * Accepts a TLS connection, assembles its bytes into messages, records them and answers according
 * to their channel. Control passes from `accept` to `handle` and `answer`, and media commands go
 * on to `handle_media`; replies leave through `reply` and `send`. A new connection resets the
 * reader, the virtual connections and the silence, but keeps the launched app, the media session,
 * the held messages and the record of what was received. The calls that send or disconnect need a
 * connection to have been accepted first, as they use its socket directly.
 */
#include "fakes/receiver/cast_receiver.h"

#include "fakes/certificate.h"

#include <QSslKey>
#include <QSslSocket>

#include <utility>

namespace vesko::test {
namespace {

// The address of the player once it is launched. Media messages to another destination get no
// answer.
constexpr const char* TRANSPORT_ID = "web-7";

Json receiver_status(bool launched)
{
    const Json player{{"appId", "CC1AD845"}, {"transportId", TRANSPORT_ID}, {"sessionId", "session-7"}};
    const Json idle_screen{{"appId", "E8C28D3C"}, {"transportId", "idle-1"}, {"sessionId", "session-1"}};
    return {{"type", "RECEIVER_STATUS"},
            {"status", {{"applications", Json::array({launched ? player : idle_screen})}}}};
}

} // namespace

CastReceiver::CastReceiver()
{
    const Certificate certificate;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(QByteArray::fromStdString(certificate.pem())));
    tls.setPrivateKey(QSslKey(QByteArray::fromStdString(certificate.key_pem()), QSsl::Ec));
    // The sender isn't asked for a certificate of its own.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(tls);
    server_.setHandshakeTimeout(60'000);
    // No port is given, so the system picks a free one and `device` reports it. Receivers can
    // therefore run side by side.
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, &server_, [this] { accept(); });
}

cast::Device CastReceiver::device() const
{
    return {ID, "TV da sala", server_.serverAddress().toIPv4Address(), server_.serverPort()};
}

void CastReceiver::end_media(const std::string& idle_reason)
{
    // Sent without `reply`, so the request id stays 0, which marks a status nobody asked for.
    send({TRANSPORT_ID, "*", std::string(cast::MEDIA_CHANNEL),
          media_status({{"playerState", "IDLE"}, {"idleReason", idle_reason}, {"currentTime", 0}})});
}

void CastReceiver::send_bytes(const std::string& bytes)
{
    socket_->write(QByteArray::fromStdString(bytes));
    // Pushes the bytes out now, so that two calls in a row aren't merged into one write.
    socket_->flush();
}

void CastReceiver::send_heartbeat()
{
    send({std::string(cast::PLATFORM_ID), "*", std::string(cast::HEARTBEAT_CHANNEL), {{"type", "PING"}}});
}

void CastReceiver::switch_off()
{
    // Listening stops before the connection is cut, so a sender that reconnects at once finds
    // nothing there.
    server_.close();
    socket_->abort();
}

bool CastReceiver::connected() const
{
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

std::vector<Json> CastReceiver::received(std::string_view type) const
{
    // Filters a copy; the record itself keeps growing, across connections too.
    std::vector<Json> payloads = received_;
    std::erase_if(payloads, [&](const Json& payload) { return text_or(field(payload, "type")) != type; });
    return payloads;
}

void CastReceiver::accept()
{
    socket_ = server_.nextPendingConnection();
    // Half a message left from the previous connection must not be joined to the first bytes of
    // this one.
    reader_ = {};
    connections_.clear();
    silent_ = false;
    const auto read = [this, socket = socket_] {
        reader_.append(socket->readAll().toStdString());
        while (const auto message = reader_.next()) {
            handle(*message);
        }
    };
    // Queued, since a flush can announce new data in the middle of a message being sent.
    QObject::connect(socket_, &QTcpSocket::readyRead, &server_, read, Qt::QueuedConnection);
    // Bytes that arrived before the signal was connected would not be announced again, so they are
    // read here.
    read();
    send_heartbeat();
}

void CastReceiver::answer_held()
{
    // Cleared first, and the list is taken out whole, so messages handled from now on are answered
    // directly. Held ones still pass the checks in `answer`, with the state as it is at release.
    holding_ = false;
    for (const cast::Message& message : std::exchange(held_, {})) {
        answer(message);
    }
}

void CastReceiver::handle(const cast::Message& message)
{
    received_.push_back(message.payload);
    // Takes effect even while answers are held, and gets no reply.
    if (message.channel == cast::CONNECTION_CHANNEL && message.type() == "CONNECT") {
        connections_.insert(message.destination);
    } else if (holding_) {
        held_.push_back(message);
    } else {
        answer(message);
    }
}

void CastReceiver::answer(const cast::Message& message)
{
    const std::string type = message.type();
    // A destination has to be connected separately: a CONNECT to the platform doesn't open the
    // player's transport.
    if (silent_ || !connections_.contains(message.destination)) {
        return;
    }
    if (message.channel == cast::HEARTBEAT_CHANNEL && type == "PING") {
        reply(message, {{"type", "PONG"}});
    } else if (message.channel == cast::RECEIVER_CHANNEL) {
        // Stays true once set. A LAUNCH of another app still gets a status, but it shows the idle
        // screen if the player was never launched.
        launched_ = launched_ || (type == "LAUNCH" && field(message.payload, "appId") == "CC1AD845");
        reply(message, receiver_status(launched_));
    } else if (message.channel == cast::MEDIA_CHANNEL && launched_ && message.destination == TRANSPORT_ID) {
        handle_media(message);
    }
}

void CastReceiver::handle_media(const cast::Message& message)
{
    const Json& request = message.payload;
    const std::string type = message.type();
    if (type == "LOAD") {
        Json media = field(request, "media");
        // A refused load returns before the session number changes, so commands for the media
        // loaded earlier remain valid.
        if (refuses_ && refuses_(text_or(field(media, "contentId")))) {
            reply(message, {{"type", "LOAD_FAILED"}});
            return;
        }
        // Other stream types, such as live ones, are reported without a duration.
        if (field(media, "streamType") == "BUFFERED") {
            media["duration"] = DURATION;
        }
        // Raised before the reply is built, so the reply carries the new number. After a second
        // load the session is 2, and a command for session 1 is refused.
        ++media_session_;
        reply(message,
              media_status({{"playerState", field(request, "autoplay") == true ? "PLAYING" : "PAUSED"},
                            {"currentTime", field(request, "currentTime")},
                            {"media", media}}));
    } else if (field(request, "mediaSessionId") != media_session_) {
        reply(message, {{"type", "INVALID_REQUEST"}, {"reason", "INVALID_MEDIA_SESSION_ID"}});
    } else if (type == "SEEK") {
        reply(message, media_status({{"currentTime", field(request, "currentTime")}}));
    } else if (type == "STOP") {
        reply(message, media_status({{"playerState", "IDLE"}, {"idleReason", "CANCELLED"}}));
    } else {
        // No player state is stored; the report follows from the command alone. Whatever isn't
        // PAUSE counts as playing here.
        reply(message, media_status({{"playerState", type == "PAUSE" ? "PAUSED" : "PLAYING"}}));
    }
}

void CastReceiver::reply(const cast::Message& request, Json payload)
{
    // Replaces the 0 from `media_status`, so the sender can match the answer to its request.
    payload["requestId"] = field(request.payload, "requestId");
    send({request.destination, request.source, request.channel, std::move(payload)});
}

/// In two TLS records, cut inside the length.
void CastReceiver::send(const cast::Message& message)
{
    const std::string frame = cast::encode_frame(message);
    // The length takes four bytes, so a reader has to keep these three until the rest arrives.
    send_bytes(frame.substr(0, 3));
    send_bytes(frame.substr(3));
}

Json CastReceiver::media_status(Json report) const
{
    report["mediaSessionId"] = media_session_;
    return {{"type", "MEDIA_STATUS"}, {"requestId", 0}, {"status", Json::array({report})}};
}

} // namespace vesko::test
