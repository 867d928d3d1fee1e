#include "vesko_play/services/cast/discovery.h"

#include "vesko_play/services/cast/message.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/multicast.h"

#include <QEventLoop>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <iterator>
#include <memory>
#include <system_error>
#include <vector>

namespace vesko::cast {
namespace {

constexpr Logger LOG("vesko_play.services.cast.discovery");

constexpr quint32 MULTICAST_GROUP = 0xE00000FB; // 224.0.0.251
constexpr quint16 MULTICAST_PORT = 5353;
constexpr int MULTICAST_TTL = 255;
constexpr qint64 MAX_PACKET_BYTES = 9000;
constexpr std::chrono::milliseconds QUERY_INTERVAL(1000);
constexpr int DATAGRAMS_PER_TURN = 64;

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

/// Joining the group takes an IPv4 address of the link, so a link without one is not asked on. A link whose
/// multicast flag is off, as the loopback interface's most often is, is asked all the same: the system joins
/// the group and sends to it there as well.
QList<QNetworkInterface> ipv4_interfaces()
{
    QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    interfaces.removeIf([](const QNetworkInterface& link) {
        return !link.flags().testFlag(QNetworkInterface::IsUp) || !has_ipv4(link);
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

/// A socket and the links on which it joined the group. The system lets one socket join it on a few links
/// only (twenty, by default), so a computer with more has a socket for each few.
struct Listener {
    std::unique_ptr<QUdpSocket> socket;
    QList<QNetworkInterface> links;
    bool full = false;
};

std::unique_ptr<QUdpSocket> open_socket()
{
    auto socket = std::make_unique<QUdpSocket>();
    socket->setProxy(QNetworkProxy::NoProxy);
    if (!socket->bind(QHostAddress::AnyIPv4, MULTICAST_PORT,
                      QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        // Where another program holds the port for itself, receivers answer any other port directly. Qt keeps
        // the failed bind's error with the socket, and would close it at its first wait, so it starts afresh.
        socket->abort();
        if (!socket->bind(QHostAddress::AnyIPv4, 0)) {
            throw CastError("cast discovery has no socket");
        }
    }
    socket->setSocketOption(QUdpSocket::MulticastTtlOption, MULTICAST_TTL);
    return socket;
}

/// Why the system refused to join the group on a link, or to send to it there.
std::string cause_of(const std::error_code& error)
{
    if (error == std::errc::no_such_device) {
        return "a interface deixou de existir";
    }
    if (error == std::errc::address_not_available) {
        return "a interface não tem endereço IPv4";
    }
    if (error == std::errc::operation_not_permitted || error == std::errc::permission_denied) {
        return "o sistema não deu permissão";
    }
    if (error == std::errc::not_enough_memory) {
        return "falta memória ao sistema";
    }
    return fmt::format("erro {} do sistema ({})", error.value(), error.message());
}

/// Why a socket that had joined the group on `joined` links could not join it on one more.
std::string cause_of_join(const std::error_code& error, qsizetype joined)
{
    if (error == std::errc::no_buffer_space) {
        const auto limit = multicast::memberships_per_socket();
        if (limit && joined >= *limit) {
            return fmt::format("o sistema não deixa um soquete entrar no grupo em mais de {} {} "
                               "(net.ipv4.igmp_max_memberships)",
                               *limit, *limit == 1 ? "interface" : "interfaces");
        }
        return "o sistema recusou memória para mais um grupo neste soquete";
    }
    return cause_of(error);
}

/// Joins the group on each link, on as many sockets as that takes. A link on which it cannot be joined is
/// told in the log and left out, since an answer could not be heard there.
std::vector<Listener> open_listeners(const QList<QNetworkInterface>& links)
{
    std::vector<Listener> listeners;
    for (const QNetworkInterface& link : links) {
        for (;;) {
            if (listeners.empty() || listeners.back().full) {
                listeners.push_back({.socket = open_socket()});
            }
            Listener& listener = listeners.back();
            const std::error_code error =
                multicast::join_group(listener.socket->socketDescriptor(), MULTICAST_GROUP, link.index());
            if (!error) {
                listener.links.append(link);
                break;
            }
            if (error == std::errc::no_buffer_space && !listener.links.isEmpty()) {
                listener.full = true;
                continue;
            }
            LOG.warning("A busca de TVs não escuta na interface {}: {}.", link.name().toStdString(),
                        cause_of_join(error, listener.links.size()));
            break;
        }
    }
    std::erase_if(listeners, [](const Listener& listener) { return listener.links.isEmpty(); });
    return listeners;
}

/// Sends the question out of each of the listener's links, chosen by index: by address, the system would send
/// each on whichever link holds that address too. A link that the system will not send on, as one that went
/// away, is told in the log once and asked on no more.
void ask(Listener& listener, const QByteArray& query)
{
    QUdpSocket& socket = *listener.socket;
    listener.links.removeIf([&](const QNetworkInterface& link) {
        const std::error_code error = multicast::set_sending_link(socket.socketDescriptor(), link.index());
        if (error) {
            LOG.warning("A busca de TVs não pergunta na interface {}: {}.", link.name().toStdString(),
                        cause_of(error));
            return true;
        }
        socket.writeDatagram(query, QHostAddress(MULTICAST_GROUP), MULTICAST_PORT);
        return false;
    });
}

void take(const QNetworkDatagram& datagram, const std::vector<Subnet>& subnets, DeviceDirectory& directory)
{
    if (!is_local_answer(datagram, subnets)) {
        return;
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

} // namespace

std::vector<Device> discover_devices(std::chrono::milliseconds duration, const std::stop_token& stop)
{
    // Made before the sockets, which hear of their datagrams through the thread's event dispatcher.
    QEventLoop loop;
    std::vector<Listener> listeners = open_listeners(ipv4_interfaces());
    std::vector<Subnet> subnets;
    for (const Listener& listener : listeners) {
        std::ranges::copy(subnets_of(listener.links), std::back_inserter(subnets));
    }

    DeviceDirectory directory;
    const auto ask_everywhere = [&] {
        const QByteArray query = QByteArray::fromStdString(dns::encode_query(directory.questions()));
        for (Listener& listener : listeners) {
            ask(listener, query);
        }
    };
    for (const Listener& listener : listeners) {
        QUdpSocket* const socket = listener.socket.get();
        // A turn at a time, so that a flood of datagrams cannot hold the discovery past its end.
        QObject::connect(socket, &QUdpSocket::readyRead, &loop, [&, socket] {
            for (int count = 0; count < DATAGRAMS_PER_TURN && socket->hasPendingDatagrams(); ++count) {
                take(socket->receiveDatagram(MAX_PACKET_BYTES), subnets, directory);
            }
        });
    }
    QTimer queries;
    queries.setInterval(QUERY_INTERVAL);
    QObject::connect(&queries, &QTimer::timeout, &loop, ask_everywhere);
    QTimer end;
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    const std::stop_callback stopped(
        stop, [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });

    if (!listeners.empty() && !stop.stop_requested()) {
        ask_everywhere();
        queries.start();
        end.start(duration);
        loop.exec();
    }
    return directory.devices();
}

} // namespace vesko::cast
