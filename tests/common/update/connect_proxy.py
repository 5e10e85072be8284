#!/usr/bin/env python3
"""CONNECT proxy with basic authentication, for the tests only.

Listens on 127.0.0.1 (port chosen by the system), prints "READY <port>", and
tunnels CONNECT requests to 127.0.0.1 or localhost only, when the
Proxy-Authorization carries --user and the password (--password-hex: its
UTF-8 bytes in hex). Prints "TUNNEL <host:port>" per tunnel opened and
"DENIED" per refused request. Stops after --max-connections connections or
--idle seconds without one.
"""
import argparse
import base64
import select
import socket
import sys
import threading
import time


def relay(a, b):
    sockets = [a, b]
    try:
        while True:
            readable, _, _ = select.select(sockets, [], [], 30)
            if not readable:
                return
            for s in readable:
                data = s.recv(65536)
                if not data:
                    return
                (b if s is a else a).sendall(data)
    except OSError:
        pass
    finally:
        a.close()
        b.close()


def handle(client, expected):
    client.settimeout(30)
    head = b""
    while b"\r\n\r\n" not in head and len(head) < 65536:
        chunk = client.recv(4096)
        if not chunk:
            client.close()
            return
        head += chunk
    lines = head.split(b"\r\n\r\n", 1)[0].decode("latin-1").split("\r\n")
    method, target = (lines[0].split(" ") + ["", ""])[:2]
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    host, _, port = target.rpartition(":")
    if method != "CONNECT" or host not in ("127.0.0.1", "localhost") or not port.isdigit():
        client.sendall(b"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n")
        client.close()
        print("DENIED", flush=True)
        return
    if headers.get("proxy-authorization", "") != "Basic " + expected:
        client.sendall(b"HTTP/1.1 407 Proxy Authentication Required\r\n"
                       b"Proxy-Authenticate: Basic realm=\"test\"\r\nContent-Length: 0\r\n\r\n")
        client.close()
        print("DENIED", flush=True)
        return
    upstream = socket.create_connection(("127.0.0.1", int(port)), timeout=30)
    client.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
    print("TUNNEL %s" % target, flush=True)
    relay(client, upstream)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--user", required=True)
    parser.add_argument("--password-hex", required=True)
    parser.add_argument("--max-connections", type=int, default=50)
    parser.add_argument("--idle", type=float, default=120)
    args = parser.parse_args()
    credentials = args.user.encode("utf-8") + b":" + bytes.fromhex(args.password_hex)
    expected = base64.b64encode(credentials).decode("ascii")

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    listener.settimeout(0.5)
    print("READY %d" % listener.getsockname()[1], flush=True)
    accepted, last = 0, time.monotonic()
    while accepted < args.max_connections and time.monotonic() - last < args.idle:
        try:
            client, _ = listener.accept()
        except socket.timeout:
            continue
        accepted += 1
        last = time.monotonic()
        threading.Thread(target=handle, args=(client, expected), daemon=True).start()
    listener.close()


if __name__ == "__main__":
    sys.exit(main())
