"""Runs one command in a desktop session of its own (a virtual display with a window manager and a
private session bus) and ends with the command's status."""
import subprocess
import sys

from harness import Session

if __name__ == "__main__":
    session = Session(tray_host=False)
    try:
        status = subprocess.run(sys.argv[1:], env=session.env).returncode
    finally:
        session.close()
    sys.exit(status)
