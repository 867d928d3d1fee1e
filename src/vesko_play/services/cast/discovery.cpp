#include "vesko_play/services/cast/discovery.h"

#include "vesko_play/services/cast/message.h"
#include "vesko_play/support/log.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QUdpSocket>

#include <algorithm>
#include <vector>

namespace vesko::cast {
namespace {

constexpr Logger LOG("vesko_play.services.cast.discovery");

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

/// 169.254.0.0/16, which a device takes for itself on a link without DHCP, and which no router forwards.
constexpr Subnet LINK_LOCAL{0xA9FE0000, 0xFFFF0000};

bool has_ipv4(const QNetworkInterface& link)
{
    return std::ranges::any_of(link.addressEntries(), [](const QNetworkAddressEntry& entry) {
        return entry.ip().protocol() == QAbstractSocket::IPv4Protocol;
    });
}

/// Joining the group takes an IPv4 address of the link, so a link without one is not asked on.
QList<QNetworkInterface> multicast_interfaces()
{
    QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    interfaces.removeIf([](const QNetworkInterface& link) {
        return !link.flags().testFlags(QNetworkInterface::IsUp | QNetworkInterface::CanMulticast)
               || !has_ipv4(link);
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

bool in(quint32 address, const Subnet& subnet)
{
    return (address & subnet.mask) == subnet.network;
}

/// On a subnet of ours, or link-local. A link with a /32 address or two ends has no subnet beyond ourselves,
/// which is why the rules below do not rest on this alone.
bool on_link(quint32 address, const std::vector<Subnet>& subnets)
{
    return in(address, LINK_LOCAL)
           || std::ranges::any_of(subnets, [&](const Subnet& subnet) { return in(address, subnet); });
}

/// Multicast DNS is spoken within one link and answered from its own port, and anyone who can reach our
/// port may send anything else. What was sent to the group came from the link, since no router forwards
/// it; an answer sent straight to us must come from a neighbour, or bear the hop limit that responders
/// send and that every router lowers.
bool is_local_answer(const QNetworkDatagram& datagram, const std::vector<Subnet>& subnets)
{
    bool ipv4 = false;
    const quint32 sender = datagram.senderAddress().toIPv4Address(&ipv4);
    if (!ipv4 || datagram.senderPort() != MULTICAST_PORT) {
        return false;
    }
    return datagram.destinationAddress() == QHostAddress(MULTICAST_GROUP)
           || datagram.hopLimit() == MULTICAST_TTL || on_link(sender, subnets);
}

/// Joins the group on each link. Qt keeps the first error of a socket and closes it at its next wait that
/// ends idle, so a link whose join fails is left out, and the socket opened afresh for the others.
void open(QUdpSocket& socket, QList<QNetworkInterface>& interfaces)
{
    for (;;) {
        socket.setProxy(QNetworkProxy::NoProxy);
        // Where another program holds the port for itself, receivers answer any other port directly.
        if (!socket.bind(QHostAddress::AnyIPv4, MULTICAST_PORT,
                         QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)
            && !socket.bind(QHostAddress::AnyIPv4, 0)) {
            throw CastError("cast discovery has no socket");
        }
        socket.setSocketOption(QUdpSocket::MulticastTtlOption, MULTICAST_TTL);
        const auto failed = std::ranges::find_if(interfaces, [&](const QNetworkInterface& link) {
            return !socket.joinMulticastGroup(QHostAddress(MULTICAST_GROUP), link);
        });
        if (failed == interfaces.end()) {
            return;
        }
        LOG.warning("A busca de TVs não escuta na interface {}: {}", failed->name().toStdString(),
                    socket.errorString().toStdString());
        interfaces.erase(failed);
        socket.abort();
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
    QList<QNetworkInterface> interfaces = multicast_interfaces();
    QUdpSocket socket;
    open(socket, interfaces);
    const std::vector<Subnet> subnets = subnets_of(interfaces);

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
            const quint32 sender = datagram.senderAddress().toIPv4Address();
            for (const dns::Record& record : dns::parse_response(datagram.data().toStdString())) {
                // A receiver that could not be reached, or only through a router, is no neighbour.
                const auto* const address = std::get_if<dns::Address>(&record.data);
                if (address == nullptr || address->ipv4 == sender || on_link(address->ipv4, subnets)) {
                    directory.add(record);
                }
            }
        }
    }
    return directory.devices();
}

} // namespace vesko::cast
