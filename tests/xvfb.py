"""A virtual X display for the end-to-end tests, on a display number that Xvfb picks itself."""

import os
import subprocess


def start_xvfb(spawn, screen):
    """Starts Xvfb through `spawn` (Popen's signature; the caller owns the process) and returns the
    DISPLAY value once the server is ready."""
    read, write = os.pipe()
    try:
        spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", screen, "-nolisten", "tcp"], pass_fds=(write,),
              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    finally:
        os.close(write)
    with os.fdopen(read) as displayfd:
        number = displayfd.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    return ":" + number
