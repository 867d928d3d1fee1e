"""Holds UDP port 5353 of every address for itself, as another program may, while it runs the command given as
its arguments."""

import socket
import subprocess
import sys

holder = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
holder.bind(("0.0.0.0", 5353))
status = subprocess.run(sys.argv[1:], check=False).returncode
holder.close()
sys.exit(status)
