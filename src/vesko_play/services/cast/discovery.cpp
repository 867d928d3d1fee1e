#include "vesko_play/services/cast/discovery.h"

#include "vesko_play/services/cast/message.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QUdpSocket>

namespace vesko::cast {
namespace {

constexpr quint32 MULTICAST_GROUP = 0xE00000FB; // 224.0.0.251
constexpr quint16 MULTICAST_PORT = 5353;
constexpr int MULTICAST_TTL = 255;
constexpr qint64 MAX_PACKET_BYTES = 9000;
constexpr std::chrono::milliseconds QUERY_INTERVAL(1000);
constexpr int STOP_CHECK_MS = 50;

QList<QNetworkInterface> multicast_interfaces()
{
    QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    interfaces.removeIf([](const QNetworkInterface& link) {
        return !link.flags().testFlags(QNetworkInterface::IsUp | QNetworkInterface::CanMulticast);
    });
    return interfaces;
}

void open(QUdpSocket& socket, const QList<QNetworkInterface>& interfaces)
{
    socket.setProxy(QNetworkProxy::NoProxy);
    // Where another program holds the port for itself, receivers answer any other port directly.
    if (!socket.bind(QHostAddress::AnyIPv4, MULTICAST_PORT,
                     QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)
        && !socket.bind(QHostAddress::AnyIPv4, 0)) {
        throw CastError("cast discovery has no socket");
    }
    socket.setSocketOption(QUdpSocket::MulticastTtlOption, MULTICAST_TTL);
    for (const QNetworkInterface& link : interfaces) {
        socket.joinMulticastGroup(QHostAddress(MULTICAST_GROUP), link);
    }
}

void ask(QUdpSocket& socket, const QList<QNetworkInterface>& interfaces,
         std::span<const dns::Question> questions)
{
    const QByteArray query = QByteArray::fromStdString(dns::encode_query(questions));
    for (const QNetworkInterface& link : interfaces) {
        socket.setMulticastInterface(link);
        socket.writeDatagram(query, QHostAddress(MULTICAST_GROUP), MULTICAST_PORT);
    }
}

} // namespace

std::vector<Device> discover_devices(std::chrono::milliseconds duration, const std::stop_token& stop)
{
    const QList<QNetworkInterface> interfaces = multicast_interfaces();
    QUdpSocket socket;
    open(socket, interfaces);

    DeviceDirectory directory;
    const QDeadlineTimer end(duration);
    QDeadlineTimer next_query(0);
    while (!end.hasExpired() && !stop.stop_requested()) {
        if (next_query.hasExpired()) {
            ask(socket, interfaces, directory.questions());
            next_query.setRemainingTime(QUERY_INTERVAL);
        }
        if (socket.hasPendingDatagrams() || socket.waitForReadyRead(STOP_CHECK_MS)) {
            const std::string packet = socket.receiveDatagram(MAX_PACKET_BYTES).data().toStdString();
            for (const dns::Record& record : dns::parse_response(packet)) {
                directory.add(record);
            }
        }
    }
    return directory.devices();
}

} // namespace vesko::cast
