#!/usr/bin/env python3
"""Static HTTPS server for the update tests.

Usage: https_peer.py FOLDER CERT KEY
Serves FOLDER on 127.0.0.1 with a port from the kernel, prints "port <n>" once listening, and
runs until its standard input closes. While a file NAME.hold exists beside a served file NAME,
a request for NAME waits before it is answered, and NAME.held tells the test it is waiting.
"""
import functools
import http.server
import os
import ssl
import sys
import threading
import time


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        target = self.translate_path(self.path)
        if os.path.exists(target + ".hold"):
            open(target + ".held", "w").close()
            while os.path.exists(target + ".hold"):
                time.sleep(0.01)
        super().do_GET()


def main(folder, cert, key):
    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(f"port {server.server_address[1]}", flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main(*sys.argv[1:4])
