"""Sends forged answers for receivers that must never be listed, while it runs the command given as its arguments.

Each forgery names a receiver of its own and breaks one rule of multicast DNS: it comes from another port than
5353; it comes straight to the port, not through the group, from a sender off the local link and with a hop limit
that a router has lowered; or it names an address off the local link. They go out ten times a second, through a
raw socket, as anyone could send them.
"""

import socket
import struct
import subprocess
import sys
import threading

GROUP = "224.0.0.251"
PORT = 5353


def name(text):
    return b"".join(bytes([len(label)]) + label for label in (part.encode() for part in text.split("."))) + b"\0"


def record(owner, kind, rdata, klass=0x8001):
    return name(owner) + struct.pack("!HHIH", kind, klass, 120, len(rdata)) + rdata


def answer(instance, device_id, friendly_name, address):
    full = instance + "._googlecast._tcp.local"
    host = instance.lower() + ".local"
    items = [b"id=" + device_id.encode(), b"fn=" + friendly_name.encode()]
    text = b"".join(bytes([len(item)]) + item for item in items)
    records = [
        record("_googlecast._tcp.local", 12, name(full), klass=1),
        record(full, 33, struct.pack("!HHH", 0, 0, 8009) + name(host)),
        record(full, 16, text),
        record(host, 1, socket.inet_aton(address)),
    ]
    return struct.pack("!HHHHHH", 0, 0x8400, 0, len(records), 0, 0) + b"".join(records)


def datagram(source, source_port, payload, destination=GROUP, hop_limit=254):
    udp = struct.pack("!HHHH", source_port, PORT, 8 + len(payload), 0) + payload
    ip = struct.pack("!BBHHHBBH4s4s", 0x45, 0, 20 + len(udp), 0, 0, hop_limit, socket.IPPROTO_UDP, 0,
                     socket.inet_aton(source), socket.inet_aton(destination))
    return ip + udp, destination


# The name is the stand-in's own, as a forger would copy it. The answer sent straight to the port goes to 127.0.0.2,
# which is ours too, since the stand-in's socket bound to 127.0.0.1 would take what is sent there.
FORGERIES = [
    datagram("127.0.0.1", 40000, answer("Forged-Port", "0a1b2c3d000040008000000000000002", "Televisão da sala",
                                        "127.0.0.1")),
    datagram("203.0.113.9", PORT, answer("Forged-Sender", "0a1b2c3d000040008000000000000003", "Televisão da sala",
                                         "127.0.0.1"), destination="127.0.0.2", hop_limit=254),
    datagram("127.0.0.1", PORT, answer("Forged-Address", "0a1b2c3d000040008000000000000004", "Televisão da sala",
                                       "203.0.113.7")),
]

raw = socket.socket(socket.AF_INET, socket.SOCK_RAW, socket.IPPROTO_RAW)
done = threading.Event()
failure = []


def forge():
    try:
        while not done.is_set():
            for forgery, destination in FORGERIES:
                raw.sendto(forgery, (destination, 0))
            done.wait(0.1)
    except OSError as error:
        failure.append(error)


forger = threading.Thread(target=forge)
forger.start()
status = subprocess.run(sys.argv[1:], check=False).returncode
done.set()
forger.join()
if failure:
    sys.exit(f"the forgeries could not be sent: {failure[0]}")
sys.exit(status)
