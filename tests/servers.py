"""Servers on 127.0.0.1 for the end-to-end tests of a site that is not up yet or that fails: a port
that drops every connection, and a server that answers every request with one status, over TLS with
a self-signed certificate if asked."""
import http.server
import os
import socket
import ssl
import subprocess
import threading
import time


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Answering(http.server.ThreadingHTTPServer):
    """Answers every request with one status, counting them."""
    daemon_threads = True

    def __init__(self, status, tls=None):
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                server.requests += 1
                body = b"<!doctype html><title>answer</title><p>answer"
                self.send_response(status)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

        super().__init__(("127.0.0.1", 0), Handler)
        self.requests = 0
        self.connections = 0
        self.tls = tls
        threading.Thread(target=self.serve_forever, daemon=True).start()

    def get_request(self):
        connection, address = super().get_request()
        self.connections += 1
        if self.tls:
            connection = self.tls.wrap_socket(connection, server_side=True, do_handshake_on_connect=False)
        return connection, address

    def handle_error(self, request, client_address):
        pass  # a client that refuses the certificate ends the handshake

    def close(self):
        self.shutdown()
        self.server_close()


class Refusing:
    """A port whose every connection is taken and closed at once, as a site that is not up yet; it
    counts the attempts, so that a test knows when the program has tried."""

    def __init__(self):
        self.socket = socket.socket()
        self.socket.bind(("127.0.0.1", 0))
        self.socket.listen(16)
        self.port = self.socket.getsockname()[1]
        self.attempts = 0
        self.times = []  # of the attempts, by time.monotonic()
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        while True:
            try:
                connection, _ = self.socket.accept()
            except OSError:
                return
            self.attempts += 1
            self.times.append(time.monotonic())
            connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\1\0\0\0\0\0\0\0")
            connection.close()

    def retried_on_a_timer(self):
        """Whether an attempt came a few seconds after the first, so that the next one waits longer."""
        return bool(self.times) and self.times[-1] - self.times[0] > 2.5

    def close(self):
        if self.socket.fileno() < 0:
            return
        self.socket.shutdown(socket.SHUT_RDWR)
        self.socket.close()
        self.thread.join(10)


def self_signed_tls(folder):
    """A server's TLS context with a certificate for 127.0.0.1 that no one has signed."""
    key, certificate = os.path.join(folder, "key.pem"), os.path.join(folder, "certificate.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate,
                    "-days", "2", "-subj", "/CN=127.0.0.1"], check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    return context
