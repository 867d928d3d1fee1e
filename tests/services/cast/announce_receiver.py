"""Announces one Cast service on the loopback interface while it runs the command given as its arguments."""

import socket
import subprocess
import sys

from zeroconf import ServiceInfo, Zeroconf


def announce(address):
    """Announces the receiver at `address`, on the interface that has it, until the result is closed."""
    responder = Zeroconf(interfaces=[address])
    responder.register_service(
        ServiceInfo(
            "_googlecast._tcp.local.",
            "Living-Room-1._googlecast._tcp.local.",
            server="living-room.local.",
            addresses=[socket.inet_aton(address)],
            port=8009,
            properties={"id": "0a1b2c3d000040008000000000000001", "fn": "Televisão da sala"},
        )
    )
    return responder


if __name__ == "__main__":
    subprocess.run("ip link set lo up multicast on && ip route add 224.0.0.0/4 dev lo", shell=True, check=True)
    receiver = announce("127.0.0.1")
    status = subprocess.run(sys.argv[1:], check=False).returncode
    receiver.close()
    sys.exit(status)
