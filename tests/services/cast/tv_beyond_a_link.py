"""Builds one of the network layouts below, with a TV announced by another responder in a namespace of its own
beyond the link, while it runs the command given after the layout's name.

    host-route      the computer's address is a /32, with a route to the TV on the link
    point-to-point  the computer and the TV are the two ends of a point-to-point link
    link-local      the TV took a link-local address, reached through the usual route of 169.254.0.0/16
    ipv6-beside     a plain LAN, and beside it a container's link that has an IPv6 address only
    one-group-only  a plain LAN, and beside it another link, which is one more than the system lets a socket
                    join the group on (the limit, 20 by default, lowered to one)
    many-links      22 links of containers, more than the system lets a socket join the group on, and after
                    them the LAN, as a USB adapter comes after the bridges
    no-group        a plain LAN, where the system lets no socket join the group
    address-on-loopback
                    a plain LAN, whose address the loopback interface holds too, as a /32
    address-twice   a plain LAN, and a later link that has the same address of the LAN too
    no-multicast-flag
                    a plain LAN on a link whose multicast flag is off, which the system sends and hears
                    the group on all the same
    lan             a plain LAN

The TV answers a question as late as multicast DNS lets it (120 ms), as a busy responder does, and a question
from another port than 5353, which it answers straight to its sender, as late too.
"""

import fcntl
import os
import struct
import subprocess
import sys
import threading

VETH = "ip link add v0 type veth peer name v1"
LAN = "ip addr add 192.168.70.2/24 dev v0 && ip link set v0 up"
THEIR_LAN = "ip addr add 192.168.70.3/24 dev v1 && ip link set v1 up"
CONTAINERS = range(22)

# For each layout: how its links are made, "tun" for the two ends of a point-to-point link carried here; what
# this side and the TV's side set up, where v0 and v1 are the two ends of the link, and c1 goes to the TV's
# namespace too; and the TV's address.
LAYOUTS = {
    "host-route": (
        VETH,
        "ip addr add 192.168.77.2/32 dev v0 && ip link set v0 up && ip route add 192.168.77.3 dev v0",
        "ip addr add 192.168.77.3/24 dev v1 && ip link set v1 up",
        "192.168.77.3",
    ),
    "point-to-point": (
        "tun",
        "ip addr add 10.9.0.1 peer 10.9.0.2 dev v0 && ip link set v0 up",
        "ip addr add 10.9.0.2 peer 10.9.0.1 dev v1 && ip link set v1 up",
        "10.9.0.2",
    ),
    "link-local": (
        VETH,
        "ip addr add 192.168.60.2/24 dev v0 && ip link set v0 up"
        " && ip route add 169.254.0.0/16 dev v0 scope link metric 1000",
        "ip addr add 169.254.10.20/16 dev v1 && ip link set v1 up",
        "169.254.10.20",
    ),
    "ipv6-beside": (
        VETH + " && ip link add c0 type veth peer name c1",
        "ip addr add 192.168.70.2/24 dev v0 && ip link set v0 up"
        " && ip -6 addr add fd00:70::1/64 dev c0 nodad && ip link set c0 up multicast on",
        "ip addr add 192.168.70.3/24 dev v1 && ip link set v1 up && ip link set c1 up",
        "192.168.70.3",
    ),
    "one-group-only": (
        VETH + " && ip link add c0 type veth peer name c1",
        "ip addr add 192.168.70.2/24 dev v0 && ip link set v0 up"
        " && ip addr add 10.70.0.2/24 dev c0 && ip link set c0 up"
        " && echo 1 > /proc/sys/net/ipv4/igmp_max_memberships",
        "ip addr add 192.168.70.3/24 dev v1 && ip link set v1 up && ip link set c1 up",
        "192.168.70.3",
    ),
    "many-links": (
        " && ".join(f"ip link add a{i} type veth peer name b{i}" for i in CONTAINERS) + " && " + VETH,
        " && ".join(f"ip addr add 10.80.{i}.1/24 dev a{i} && ip link set a{i} up && ip link set b{i} up"
                    for i in CONTAINERS) + " && " + LAN,
        THEIR_LAN,
        "192.168.70.3",
    ),
    "no-group": (VETH, LAN + " && echo 0 > /proc/sys/net/ipv4/igmp_max_memberships", THEIR_LAN, "192.168.70.3"),
    "address-on-loopback": (
        VETH,
        LAN + " && ip link set lo up && ip addr add 192.168.70.2/32 dev lo",
        THEIR_LAN,
        "192.168.70.3",
    ),
    "address-twice": (
        VETH + " && ip link add c0 type veth peer name c1",
        LAN + " && ip addr add 192.168.70.2/24 dev c0 && ip link set c0 up",
        THEIR_LAN + " && ip link set c1 up",
        "192.168.70.3",
    ),
    "no-multicast-flag": (VETH, LAN + " && ip link set v0 multicast off", THEIR_LAN, "192.168.70.3"),
    "lan": (VETH, LAN, THEIR_LAN, "192.168.70.3"),
}

TUNSETIFF = 0x400454CA
IFF_TUN = 0x0001
IFF_NO_PI = 0x1000


def tun(name):
    device = os.open("/dev/net/tun", os.O_RDWR)
    fcntl.ioctl(device, TUNSETIFF, struct.pack("16sH", name.encode(), IFF_TUN | IFF_NO_PI))
    return device


def carry(source, target):
    """What one end of the point-to-point link sends, the other receives, once it is up. Reading fails only as
    the links go away, when the script ends."""
    while True:
        try:
            packet = os.read(source, 65536)
        except OSError:
            return
        try:
            os.write(target, packet)
        except OSError:
            pass


def be_the_tv(address):
    # Only after its link has come into its namespace.
    print("waiting", flush=True)
    sys.stdin.readline()
    import zeroconf
    import zeroconf._handlers

    # The responder's own delay, 20 to 120 ms at random, pinned to its end: an answer then comes after the first
    # wait of a discovery that found nothing to read, whatever the draw.
    assert hasattr(zeroconf._handlers, "_MULTICAST_DELAY_RANDOM_INTERVAL")
    zeroconf._handlers._MULTICAST_DELAY_RANDOM_INTERVAL = (120, 120)
    # It answers a question from another port straight to its sender, at once unless held as late.
    send = zeroconf.Zeroconf.async_send

    def send_late(responder, out, addr=None, *rest):
        if addr is None:
            send(responder, out, addr, *rest)
        else:
            responder.loop.call_later(0.12, send, responder, out, addr, *rest)

    zeroconf.Zeroconf.async_send = send_late
    from announce_receiver import announce

    receiver = announce(address)
    print("ready", flush=True)
    sys.stdin.read()
    receiver.close()


def main():
    links, ours, theirs, address = LAYOUTS[sys.argv[1]]
    tv = subprocess.Popen(["unshare", "-n", sys.executable, __file__, "--tv", address],
                          stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    assert tv.stdout.readline() == "waiting\n"
    if links == "tun":
        ends = tun("v0"), tun("v1")
        for source, target in (ends, ends[::-1]):
            threading.Thread(target=carry, args=(source, target), daemon=True).start()
    else:
        subprocess.run(links, shell=True, check=True)
    peers = "ip link set v1 netns {0} && (! ip link show c1 >/dev/null 2>&1 || ip link set c1 netns {0})"
    subprocess.run(peers.format(tv.pid), shell=True, check=True)
    subprocess.run(ours, shell=True, check=True)
    subprocess.run(["nsenter", "-t", str(tv.pid), "-n", "sh", "-c", "ip link set lo up && " + theirs], check=True)
    tv.stdin.write("go\n")
    tv.stdin.flush()
    assert tv.stdout.readline() == "ready\n"
    status = subprocess.run(sys.argv[2:], check=False).returncode
    tv.stdin.close()
    tv.wait()
    sys.exit(status)


if __name__ == "__main__":
    if sys.argv[1] == "--tv":
        be_the_tv(sys.argv[2])
    else:
        main()
