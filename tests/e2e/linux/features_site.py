"""The site the web-feature tests run on: the demo site's server over pages of their own, with files
to download, one of them cut off by the server before its announced end, a place that records how
the user arrived from another site, and a tone to play."""
import hashlib
import math
import os
import select
import socket
import struct
import sys
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(HERE))), "demo"))
import server  # noqa: E402


def payload(name, size):
    """Bytes that differ all along the file, so that a lost or doubled piece shows."""
    out = bytearray()
    counter = 0
    while len(out) < size:
        out += hashlib.sha256(("%s %d" % (name, counter)).encode()).digest()
        counter += 1
    return bytes(out[:size])


def tone(seconds=2, rate=8000):
    """A WAV file of a 440 Hz tone: 16-bit mono samples."""
    samples = b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * 440 * i / rate)))
                       for i in range(seconds * rate))
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(samples), b"WAVE", b"fmt ", 16, 1, 1, rate,
                         rate * 2, 2, 16, b"data", len(samples))
    return header + samples


# path: (content type, Content-Disposition or None, body, bytes actually sent, seconds between pieces);
# the files in CHUNKED go in chunks of PIECE bytes, without a length, and one cut off ends inside a chunk.
FILES = {
    "/files/report.txt": ("text/plain", 'attachment; filename="report.txt"', payload("report", 300_000), None, 0),
    "/files/second.txt": ("text/plain", 'attachment; filename="second.txt"', payload("second", 1_000), None, 0),
    "/files/notes.txt": ("text/plain", 'attachment; filename="notes.txt"', payload("notes", 1_000), None, 0),
    "/files/sample.taviq-test": ("application/x-taviq-test", None, payload("sample", 200_000), None, 0),
    "/files/cut.bin": ("application/octet-stream", 'attachment; filename="cut.bin"', payload("cut", 2_000_000),
                       100_000, 0),
    "/files/slow.bin": ("application/octet-stream", None, payload("slow", 600_000), None, 0.2),
    "/files/chunks-torn.bin": ("application/octet-stream", 'attachment; filename="chunks-torn.bin"',
                               payload("chunks-torn", 600_000), 100_000, 0),
    "/media/tone.wav": ("audio/wav", None, tone(), None, 0),
}
CHUNKED = {"/files/chunks-torn.bin"}
PIECE = 30_000


class _Handler(server._Handler):
    def end_headers(self):
        # The home site's pages set a cookie that a browser sends only along requests of the site itself.
        if self.server.kind == "home" and self.path.startswith("/crossing/") and self.command == "GET":
            self.send_header("Set-Cookie", "strict=1; SameSite=Strict; Path=/")
        super().end_headers()

    def arrive(self, body):
        """Where the other site sends the user: how the request came, answered with no content, so that
        the page stays."""
        self.server.site.arrivals.append({
            "method": self.command, "path": self.path, "body": body,
            "site": self.headers.get("Sec-Fetch-Site"), "cookie": self.headers.get("Cookie") or ""})
        self.send_response(204)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length") or 0)).decode()
        if self.server.kind == "home" and self.path.startswith("/crossing/landed"):
            self.arrive(body)
        else:
            self._send(405, b"", "text/plain")

    def answer_slowly(self):
        """A request answered after three seconds, recorded as answered only if the page still waited
        for it: a page that went away has closed its end by then."""
        time.sleep(3)
        readable, _, _ = select.select([self.connection], [], [], 0)
        gone = bool(readable) and self.connection.recv(1, socket.MSG_PEEK) == b""
        if not gone:
            try:
                self._send(200, b"slow", "text/plain")
            except ConnectionError:
                gone = True
        self.server.site.slow.append((urllib.parse.urlsplit(self.path).query, not gone))

    def do_GET(self):
        if self.server.kind == "home" and self.path.startswith("/slow/"):
            self.answer_slowly()
            return
        if self.server.kind == "home" and self.path.startswith("/crossing/landed"):
            self.arrive("")
            return
        if self.server.kind == "home":
            self.server.site.cache_headers.append((self.path, self.headers.get("Cache-Control", "")))
        entry = FILES.get(urllib.parse.urlsplit(self.path).path) if self.server.kind == "home" else None
        if entry is None:
            super().do_GET()
            return
        self.server.site.record(self.server.kind, self.path, self.headers)
        kind, disposition, body, sent, pause = entry
        chunked = urllib.parse.urlsplit(self.path).path in CHUNKED
        if chunked:
            self.protocol_version = "HTTP/1.1"  # the first to know chunks
        self.send_response(200)
        self.send_header("Content-Type", kind)
        if disposition:
            self.send_header("Content-Disposition", disposition)
        if chunked:
            self.send_chunks(body, sent)
            return
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        body = body[:sent]
        for start in range(0, len(body), PIECE if pause else len(body) or 1):
            self.wfile.write(body[start:start + (PIECE if pause else len(body))])
            self.wfile.flush()
            time.sleep(pause)
        self.close_connection = True

    def send_chunks(self, body, sent):
        """The body in chunks, cut off after `sent` bytes inside one: its announced size is not reached
        and the closing chunk never comes."""
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        for start in range(0, sent, PIECE):
            piece = body[start:start + PIECE]
            self.wfile.write(b"%x\r\n" % len(piece) + piece[:sent - start])
            if start + len(piece) <= sent:
                self.wfile.write(b"\r\n")
        self.wfile.flush()
        self.close_connection = True


class FeaturesSite(server.DemoSite):
    def __init__(self):
        self.cache_headers = []  # (path, Cache-Control) of every request to the home origin
        self.arrivals = []  # the requests that reached /crossing/landed
        self.slow = []  # (query, whether answered) of the requests to /slow/
        super().__init__(os.path.join(HERE, "site", "home"), os.path.join(HERE, "site", "other"), _Handler)

    @staticmethod
    def file(path):
        return FILES[path][2]
