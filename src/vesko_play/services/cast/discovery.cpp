#include "vesko_play/services/cast/discovery.h"

#include "vesko_play/services/cast/message.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QUdpSocket>

#include <algorithm>
#include <vector>

namespace vesko::cast {
namespace {

constexpr quint32 MULTICAST_GROUP = 0xE00000FB; // 224.0.0.251
constexpr quint16 MULTICAST_PORT = 5353;
constexpr int MULTICAST_TTL = 255;
constexpr qint64 MAX_PACKET_BYTES = 9000;
constexpr std::chrono::milliseconds QUERY_INTERVAL(1000);
constexpr int STOP_CHECK_MS = 50;

/// The IPv4 network of one address of an interface.
struct Subnet {
    quint32 network = 0;
    quint32 mask = 0;
};

QList<QNetworkInterface> multicast_interfaces()
{
    QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    interfaces.removeIf([](const QNetworkInterface& link) {
        return !link.flags().testFlags(QNetworkInterface::IsUp | QNetworkInterface::CanMulticast);
    });
    return interfaces;
}

std::vector<Subnet> subnets_of(const QList<QNetworkInterface>& interfaces)
{
    std::vector<Subnet> subnets;
    for (const QNetworkInterface& link : interfaces) {
        for (const QNetworkAddressEntry& entry : link.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                const quint32 mask = entry.netmask().toIPv4Address();
                subnets.push_back({entry.ip().toIPv4Address() & mask, mask});
            }
        }
    }
    return subnets;
}

bool on_link(quint32 address, const std::vector<Subnet>& subnets)
{
    return std::ranges::any_of(
        subnets, [&](const Subnet& subnet) { return (address & subnet.mask) == subnet.network; });
}

/// Multicast DNS is spoken within one link and answered from its own port. Anything else is dropped, since
/// anyone who can reach the port may send it.
bool is_local_answer(const QNetworkDatagram& datagram, const std::vector<Subnet>& subnets)
{
    bool ipv4 = false;
    const quint32 sender = datagram.senderAddress().toIPv4Address(&ipv4);
    return ipv4 && datagram.senderPort() == MULTICAST_PORT && on_link(sender, subnets);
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
    const std::vector<Subnet> subnets = subnets_of(interfaces);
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
            const QNetworkDatagram datagram = socket.receiveDatagram(MAX_PACKET_BYTES);
            if (!is_local_answer(datagram, subnets)) {
                continue;
            }
            for (const dns::Record& record : dns::parse_response(datagram.data().toStdString())) {
                // A receiver that could not be reached, or only through a router, is no neighbour.
                const auto* const address = std::get_if<dns::Address>(&record.data);
                if (address == nullptr || on_link(address->ipv4, subnets)) {
                    directory.add(record);
                }
            }
        }
    }
    return directory.devices();
}

} // namespace vesko::cast
