"""The Windows installer signed with Authenticode, by a throw-away certificate made here with openssl:
the program and the installer's library inside the MSI, and the MSI itself, pass osslsigncode's
check, time-stamped by a server on 127.0.0.1 when one is given; without a certificate the
installer stays unsigned and says so; and a signing run ended by a signal leaves no password behind.

    signing_test.py MSI MAKE_MSI_COMMAND...
"""
import http.server
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "windows"))
from harness import main  # noqa: E402

MSI = sys.argv[1]
MAKE_MSI = sys.argv[2:]
VERSION = re.search(r"-(\d+\.\d+\.\d+)-x64\.msi$", MSI).group(1)
PASSWORD = "a throw-away password"


def run(*command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def certificate(folder):
    """A self-signed code-signing certificate: the PKCS#12 file, and the certificate alone to trust."""
    key, cert, pkcs12 = (os.path.join(folder, name) for name in ("key.pem", "cert.pem", "signer.p12"))
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2",
        "-subj", "/CN=TAVIQ test signer", "-addext", "extendedKeyUsage=codeSigning", check=True)
    run("openssl", "pkcs12", "-export", "-inkey", key, "-in", cert, "-out", pkcs12, "-passout", "pass:" + PASSWORD,
        check=True)
    return pkcs12, cert


class TimeStampingServer:
    """An RFC 3161 time-stamping server on 127.0.0.1, answering with `openssl ts -reply` under a
    throw-away time-stamping certificate."""

    def __init__(self, folder):
        self.folder = os.path.join(folder, "tsa")
        os.makedirs(self.folder)
        key, self.certificate = self.file("key.pem"), self.file("cert.pem")
        run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", self.certificate,
            "-days", "2", "-subj", "/CN=TAVIQ test time stamps", "-addext", "extendedKeyUsage=critical,timeStamping",
            check=True)
        with open(self.file("serial"), "w") as f:
            f.write("01\n")
        with open(self.file("tsa.cnf"), "w") as f:
            f.write(f"[tsa]\ndefault_tsa = here\n[here]\nserial = {self.file('serial')}\n"
                    f"signer_cert = {self.certificate}\nsigner_key = {key}\nsigner_digest = sha256\n"
                    "default_policy = 1.2.3.4.1\ndigests = sha256\naccuracy = secs:1\ness_cert_id_alg = sha256\n")
        self.stamped = 0
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                with open(server.file("query.tsq"), "wb") as f:
                    f.write(self.rfile.read(int(self.headers["Content-Length"])))
                run("openssl", "ts", "-reply", "-config", server.file("tsa.cnf"), "-queryfile",
                    server.file("query.tsq"), "-out", server.file("reply.tsr"), check=True)
                with open(server.file("reply.tsr"), "rb") as f:
                    reply = f.read()
                server.stamped += 1
                self.send_response(200)
                self.send_header("Content-Type", "application/timestamp-reply")
                self.send_header("Content-Length", str(len(reply)))
                self.end_headers()
                self.wfile.write(reply)

            def log_message(self, *_):
                pass

        self.http = http.server.HTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.http.server_address[1]}/"
        threading.Thread(target=self.http.serve_forever, daemon=True).start()

    def file(self, name):
        return os.path.join(self.folder, name)

    def close(self):
        self.http.shutdown()
        self.http.server_close()


def make_msi(output, **environment):
    env = {name: value for name, value in os.environ.items() if not name.startswith("TAVIQ_SIGNING_")}
    return run(*MAKE_MSI, "--version", VERSION, "--sign", "--output", output, env=dict(env, **environment))


def verify(path, trusted, time_stamps=None):
    return run("osslsigncode", "verify", "-CAfile", trusted, *(["-TSA-CAfile", time_stamps] if time_stamps else []),
               "-in", path)


def parts(msi, folder):
    """The program as the MSI installs it, and the installer's library as it runs it."""
    files = os.path.join(folder, "files")
    run("msiextract", "-C", files, msi, check=True)
    (program,) = [os.path.join(root, name) for root, _, names in os.walk(files) for name in names
                  if name == "taviq.exe"]
    library = os.path.join(folder, "installer_actions.dll")
    with open(library, "wb") as f:
        f.write(subprocess.run(["msiinfo", "extract", msi, "Binary.InstallerActions"], capture_output=True,
                               check=True).stdout)
    return program, library


def test_signed_with_a_certificate_from_the_environment():
    with tempfile.TemporaryDirectory(prefix="taviq-signing-") as folder:
        pkcs12, trusted = certificate(folder)
        signed = os.path.join(folder, "signed.msi")
        done = make_msi(signed, TAVIQ_SIGNING_PKCS12=pkcs12, TAVIQ_SIGNING_PASSWORD=PASSWORD)
        assert done.returncode == 0, done.stdout + done.stderr
        assert "not signed" not in done.stdout
        # Without a time stamp the signature ends with the certificate: said once, in one line.
        assert [line for line in done.stdout.splitlines() if "time stamp" in line] == [
            "make_msi: signed.msi is signed without a time stamp, so its signature stops verifying when the "
            "certificate expires (TAVIQ_SIGNING_TIMESTAMP_URL names a time-stamping server)"], done.stdout
        for path in (signed, *parts(signed, folder)):
            checked = verify(path, trusted)
            assert checked.returncode == 0 and "Signature verification: ok" in checked.stdout, \
                (os.path.basename(path), checked.stdout[-2000:], checked.stderr[-2000:])
            assert "TAVIQ test signer" in checked.stdout, checked.stdout

        # A wrong password fails the build, and no output shows the password given.
        wrong = make_msi(os.path.join(folder, "wrong.msi"), TAVIQ_SIGNING_PKCS12=pkcs12,
                         TAVIQ_SIGNING_PASSWORD="not " + PASSWORD)
        assert wrong.returncode != 0 and not os.path.exists(os.path.join(folder, "wrong.msi"))
        assert PASSWORD not in wrong.stdout + wrong.stderr, wrong.stderr
        # A certificate without its password is not taken for no certificate.
        missing = make_msi(os.path.join(folder, "missing.msi"), TAVIQ_SIGNING_PKCS12=pkcs12)
        assert missing.returncode != 0 and "TAVIQ_SIGNING_PASSWORD" in missing.stderr, missing.stderr


def test_signed_and_time_stamped_by_the_server_the_environment_names():
    with tempfile.TemporaryDirectory(prefix="taviq-signing-") as folder:
        pkcs12, trusted = certificate(folder)
        server = TimeStampingServer(folder)
        try:
            signed = os.path.join(folder, "signed.msi")
            done = make_msi(signed, TAVIQ_SIGNING_PKCS12=pkcs12, TAVIQ_SIGNING_PASSWORD=PASSWORD,
                            TAVIQ_SIGNING_TIMESTAMP_URL=server.url)
            assert done.returncode == 0, done.stdout + done.stderr
            assert "time stamp" not in done.stdout, done.stdout
            assert server.stamped == 3, server.stamped
            for path in (signed, *parts(signed, folder)):
                checked = verify(path, trusted, server.certificate)
                assert checked.returncode == 0 and "Timestamp Server Signature verification: ok" in checked.stdout, \
                    (os.path.basename(path), checked.stdout[-2000:], checked.stderr[-2000:])
        finally:
            server.close()


def test_without_a_certificate_the_installer_is_unsigned_and_says_so():
    with tempfile.TemporaryDirectory(prefix="taviq-signing-") as folder:
        _, trusted = certificate(folder)
        unsigned = os.path.join(folder, "unsigned.msi")
        done = make_msi(unsigned)
        assert done.returncode == 0, done.stderr
        assert re.search(r"is not signed", done.stdout), done.stdout
        for path in (unsigned, *parts(unsigned, folder)):
            assert verify(path, trusted).returncode != 0, path


# A signing tool that takes the password as osslsigncode does, says what it read, and then waits, as
# for a time-stamping server that does not answer.
WAITING_SIGNER = """#!/bin/sh
while [ "$1" != -readpass ]; do shift; done
cat "$2" > "$SIGNER_READ"
exec sleep 60
"""

SIGN_ONE = """import sys
sys.path.insert(0, sys.argv[1])
from authenticode import Certificate
Certificate(sys.argv[2], sys.argv[3]).sign(sys.argv[4], "TAVIQ", "https://example.invalid/", osslsigncode=sys.argv[5])
"""


def test_a_signing_run_ended_by_a_signal_leaves_no_password_behind():
    packaging = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "windows")
    for ending in (signal.SIGTERM, signal.SIGHUP):
        with tempfile.TemporaryDirectory(prefix="taviq-signing-") as folder:
            signer = os.path.join(folder, "osslsigncode")
            with open(signer, "w") as f:
                f.write(WAITING_SIGNER)
            os.chmod(signer, 0o755)
            temporary = os.path.join(folder, "tmp")
            os.mkdir(temporary)
            read = os.path.join(folder, "read")
            target = os.path.join(folder, "program.exe")
            open(target, "wb").close()
            run = subprocess.Popen([sys.executable, "-c", SIGN_ONE, packaging, "signer.p12", PASSWORD, target, signer],
                                   env=dict(os.environ, TMPDIR=temporary, SIGNER_READ=read), start_new_session=True)
            deadline = time.monotonic() + 30
            while not (os.path.exists(read) and os.path.getsize(read)) and time.monotonic() < deadline:
                time.sleep(0.05)
            with open(read) as f:
                assert f.read() == PASSWORD, ending
            os.killpg(run.pid, ending)
            run.wait(30)
            assert os.listdir(temporary) == [], (ending, os.listdir(temporary))


if __name__ == "__main__":
    main([test_signed_with_a_certificate_from_the_environment,
          test_signed_and_time_stamped_by_the_server_the_environment_names,
          test_without_a_certificate_the_installer_is_unsigned_and_says_so,
          test_a_signing_run_ended_by_a_signal_leaves_no_password_behind])
