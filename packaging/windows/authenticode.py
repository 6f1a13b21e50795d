"""Authenticode signatures with osslsigncode, by the certificate that the environment names:

    TAVIQ_SIGNING_PKCS12         the PKCS#12 file with the certificate and its private key
    TAVIQ_SIGNING_PASSWORD       the file's password
    TAVIQ_SIGNING_TIMESTAMP_URL  optional: an RFC 3161 time-stamping server, so that the signature
                                 stays valid after the certificate expires
"""
import os
import subprocess

PKCS12 = "TAVIQ_SIGNING_PKCS12"
PASSWORD = "TAVIQ_SIGNING_PASSWORD"
TIMESTAMP_URL = "TAVIQ_SIGNING_TIMESTAMP_URL"


class SigningError(Exception):
    pass


class Certificate:
    def __init__(self, pkcs12, password, timestamp_url=None):
        self.pkcs12, self.password, self.timestamp_url = pkcs12, password, timestamp_url

    @classmethod
    def from_environment(cls, environment=os.environ):
        """The certificate the environment names, or None when it names none."""
        pkcs12 = environment.get(PKCS12)
        if not pkcs12:
            return None
        if PASSWORD not in environment:
            raise SigningError(f"{PKCS12} is set but {PASSWORD} is not")
        if not os.path.isfile(pkcs12):
            raise SigningError(f"{PKCS12} names no file: {pkcs12}")
        return cls(pkcs12, environment[PASSWORD], environment.get(TIMESTAMP_URL) or None)

    def sign(self, path, description, url, osslsigncode="osslsigncode"):
        """Signs the file in place."""
        # The password reaches osslsigncode through a pipe, neither on its command line nor in a file
        # that a job ended halfway (a cancelled build, a hung time-stamping server) would leave behind.
        signed = path + ".signed"
        reading, writing = os.pipe()
        command = [osslsigncode, "sign", "-pkcs12", self.pkcs12, "-readpass", f"/dev/fd/{reading}", "-h", "sha256",
                   "-n", description, "-i", url, "-in", path, "-out", signed]
        if self.timestamp_url:
            command[2:2] = ["-ts", self.timestamp_url]
        try:
            try:
                signing = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                           pass_fds=(reading,))
            finally:
                os.close(reading)
            password = self.password.encode()
            while password:
                password = password[os.write(writing, password):]
        except BrokenPipeError:
            pass  # it ended before it read: its output says why
        finally:
            os.close(writing)
        stdout, stderr = signing.communicate()
        if signing.returncode != 0:
            if os.path.exists(signed):
                os.remove(signed)
            raise SigningError(f"osslsigncode could not sign {os.path.basename(path)}:\n" + stdout + stderr)
        os.replace(signed, path)
