#!/usr/bin/env python3
"""The demo site on 127.0.0.1: the home site and a second origin beside it, ports chosen by the system.

Run alone it prints the home address and serves until interrupted. Tests and the benchmark import
it: DemoSite keeps a log of every request, which pages add to through /__report?...; /__redirect?to=... answers
a redirect there.
"""
import argparse
import http.server
import json
import os
import sys
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))


class _Handler(http.server.BaseHTTPRequestHandler):
    server_version = "demo"

    def log_message(self, format, *args):  # the log below is the record; keep stderr quiet
        pass

    def do_GET(self):
        site = self.server.site
        parsed = urllib.parse.urlsplit(self.path)
        site.record(self.server.kind, self.path, self.headers)
        if parsed.path == "/__report":
            self._send(204, b"", "text/plain")
            return
        if parsed.path == "/__redirect":
            target = urllib.parse.parse_qs(parsed.query).get("to", ["/"])[0]
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if parsed.path == "/__log":
            self._send(200, json.dumps(site.log()).encode(), "application/json")
            return
        root = site.home_root if self.server.kind == "home" else site.other_root
        relative = urllib.parse.unquote(parsed.path).lstrip("/")
        path = os.path.normpath(os.path.join(root, relative))
        if not path.startswith(root):
            self._send(404, b"not found", "text/plain")
            return
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self._send(404, b"not found", "text/plain")
            return
        with open(path, "rb") as f:
            body = f.read()
        kind = "text/html; charset=utf-8" if path.endswith(".html") else "application/octet-stream"
        if path.endswith(".html"):
            body = body.replace(b"{{HOME}}", site.home.encode()).replace(b"{{OTHER}}", site.other.encode())
        self._send(200, body, kind)

    def _send(self, status, body, kind):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A page that goes away mid-answer (a reload, the program ending) is no fault of the site.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class DemoSite:
    """The home origin and the other origin, each an HTTP server on 127.0.0.1."""

    def __init__(self, home_root=os.path.join(HERE, "site"), other_root=os.path.join(HERE, "other"), handler=None,
                 home_socket=None):
        """`home_socket`: a socket bound to the home origin's port that nothing listens on yet, when a test
        needs the port before the site is up; the site listens on it."""
        self.home_root = os.path.realpath(home_root)
        self.other_root = os.path.realpath(other_root)
        self._lock = threading.Lock()
        self._log = []
        self._servers = []
        for kind, bound in (("home", home_socket), ("other", None)):
            server = _Server(("127.0.0.1", 0), handler or _Handler, bind_and_activate=bound is None)
            if bound is not None:
                server.socket.close()
                server.socket = bound
                server.server_address = bound.getsockname()
                server.server_activate()
            server.site = self
            server.kind = kind
            self._servers.append(server)
        self.home = "http://127.0.0.1:%d" % self._servers[0].server_address[1]
        self.other = "http://127.0.0.1:%d" % self._servers[1].server_address[1]
        self._threads = [threading.Thread(target=s.serve_forever, daemon=True) for s in self._servers]
        for thread in self._threads:
            thread.start()

    def record(self, kind, path, headers):
        with self._lock:
            self._log.append({"origin": kind, "path": path, "time": time.monotonic(),
                              "agent": headers.get("User-Agent", "")})

    def log(self):
        with self._lock:
            return list(self._log)

    def requests(self, path, origin="home"):
        """How many times a path (with its query) was asked for."""
        return sum(1 for r in self.log() if r["origin"] == origin and r["path"] == path)

    def reports(self, name):
        """The values pages reported under a name through /__report?name=value, oldest first."""
        values = []
        for r in self.log():
            parsed = urllib.parse.urlsplit(r["path"])
            if parsed.path == "/__report":
                values += urllib.parse.parse_qs(parsed.query, keep_blank_values=True).get(name, [])
        return values

    def wait_for(self, condition, timeout=45.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return True
            time.sleep(0.05)
        return condition()

    def close(self):
        for server in self._servers:
            server.shutdown()
            server.server_close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.parse_args()
    site = DemoSite()
    print(site.home + "/", flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        pass
    finally:
        site.close()


if __name__ == "__main__":
    sys.exit(main())
