#!/usr/bin/env python3
"""Renders the program icon from desktop/icons/icon.svg: the bundle's PNGs, the further sizes the
Debian package installs into the icon theme, and icon.ico.

icon.ico holds six 32-bit RGBA PNG images, 16, 24, 32, 48, 64 and 256 pixels square, in that
order. Needs rsvg-convert (Debian's librsvg2-bin). The outputs are committed; run this after
changing the drawing.
"""
import pathlib
import struct
import subprocess
import sys

ICONS = pathlib.Path(__file__).resolve().parent.parent / "icons"
BUNDLE = {"32x32.png": 32, "128x128.png": 128, "128x128@2x.png": 256}
# The icon theme's usual size and what software centres show; 256 is the bundle's 128x128@2x.png.
THEME = {"48x48.png": 48, "64x64.png": 64}
ICO_SIZES = [16, 24, 32, 48, 64, 256]


def render(size: int) -> bytes:
    return subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), "--format", "png",
                           str(ICONS / "icon.svg")], check=True, stdout=subprocess.PIPE).stdout


def ico(images) -> bytes:
    """An ICO file whose images are PNG streams (each directory entry: size 0 means 256)."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, png in images:
        side = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    return header + entries + data


def main() -> int:
    for name, size in {**BUNDLE, **THEME}.items():
        (ICONS / name).write_bytes(render(size))
    (ICONS / "icon.ico").write_bytes(ico([(size, render(size)) for size in ICO_SIZES]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
