#!/usr/bin/env python3
"""HTTPS stand-in for the update service, for the tests only.

Makes a certificate authority and a server certificate for 127.0.0.1 and
localhost with openssl in --certs, serves --root on 127.0.0.1 (port chosen by
the system) and prints "READY <port>" once listening. With --untrusted the
server certificate is self-signed instead. Special paths:
  /redirect/<path>   302 to https://127.0.0.1:<port>/<path>
  /to-http/<path>    302 to http://127.0.0.1:<port>/<path>
  /to-file           302 to file:///etc/hostname
  /stall             sends part of a body, then nothing
  /chunked?bytes=<n>&chunk=<k>&delay=<s>
                     n bytes in chunks of k (default 65536) without a
                     Content-Length, s seconds apart (default 0)
Stops by itself after --max-requests requests or --idle seconds without one.
"""
import argparse
import http.server
import os
import socketserver
import ssl
import subprocess
import sys
import time
import urllib.parse


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certs(folder, untrusted):
    ca_key, ca_crt = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, csr, crt = (os.path.join(folder, n) for n in ("server.key", "server.csr", "server.pem"))
    ext = os.path.join(folder, "server.ext")
    if not os.path.exists(ca_crt):
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca_crt,
                "-days", "2", "-subj", "/CN=Test update CA")
    with open(ext, "w") as f:
        f.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=localhost")
    if untrusted:
        openssl("x509", "-req", "-in", csr, "-signkey", key, "-out", crt, "-days", "2", "-extfile", ext)
    else:
        openssl("x509", "-req", "-in", csr, "-CA", ca_crt, "-CAkey", ca_key, "-CAcreateserial",
                "-out", crt, "-days", "2", "-extfile", ext)
    return crt, key


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, fmt, *args):
        pass

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        port = self.server.server_address[1]
        if self.path.startswith("/redirect/"):
            return self.redirect("https://127.0.0.1:%d/%s" % (port, self.path[len("/redirect/"):]))
        if self.path.startswith("/to-http/"):
            return self.redirect("http://127.0.0.1:%d/%s" % (port, self.path[len("/to-http/"):]))
        if self.path == "/to-file":
            return self.redirect("file:///etc/hostname")
        if self.path == "/stall":
            self.send_response(200)
            self.send_header("Content-Length", "1000000")
            self.end_headers()
            self.wfile.write(b"x" * 1000)
            self.wfile.flush()
            time.sleep(self.server.stall_seconds)
            return
        if self.path.startswith("/chunked"):
            return self.chunked(urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query))
        return super().do_GET()

    def chunked(self, query):
        total = int(query.get("bytes", ["0"])[0])
        size = int(query.get("chunk", ["65536"])[0])
        delay = float(query.get("delay", ["0"])[0])
        # Chunked coding needs HTTP/1.1; one reply per connection all the same.
        self.protocol_version = "HTTP/1.1"
        self.close_connection = True
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        self.send_header("Connection", "close")
        self.end_headers()
        try:
            sent = 0
            while sent < total:
                part = b"c" * min(size, total - sent)
                self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
                self.wfile.flush()
                sent += len(part)
                if delay:
                    time.sleep(delay)
            self.wfile.write(b"0\r\n\r\n")
            self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass  # the client gave up, as it should past its limits


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--certs", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--untrusted", action="store_true")
    parser.add_argument("--max-requests", type=int, default=200)
    parser.add_argument("--idle", type=float, default=120)
    parser.add_argument("--stall-seconds", type=float, default=30)
    args = parser.parse_args()

    crt, key = make_certs(args.certs, args.untrusted)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(crt, key)

    root = args.root

    class RootHandler(Handler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=root, **kw)

    server = Server(("127.0.0.1", 0), RootHandler)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    server.stall_seconds = args.stall_seconds
    server.timeout = 0.5
    print("READY %d" % server.server_address[1], flush=True)

    handled, last = 0, time.monotonic()

    def on_request():
        nonlocal handled, last
        handled += 1
        last = time.monotonic()

    server.handle_timeout = lambda: None
    original = server.finish_request

    def finish_request(request, address):
        on_request()
        original(request, address)

    server.finish_request = finish_request
    while handled < args.max_requests and time.monotonic() - last < args.idle:
        server.handle_request()
    server.server_close()


if __name__ == "__main__":
    sys.exit(main())
