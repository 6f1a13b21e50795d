"""The resources and the shape of the built taviq.exe, read from the file itself."""

import os
import re
import struct
import subprocess
import sys
import zlib

from harness import Wine, main

EXE, ICON_PROBE = sys.argv[1], sys.argv[2]
OBJDUMP = os.environ.get("OBJDUMP", "x86_64-w64-mingw32-objdump")
WINDOWS_DLLS = {"advapi32.dll", "comctl32.dll", "dwmapi.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll", "normaliz.dll",
                "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "version.dll"}


def resource(kind, name):
    return subprocess.run(["wrestool", "-x", "--raw", f"--type={kind}", f"--name={name}", "--language=1033", EXE],
                          capture_output=True, check=True).stdout


def version_node(data, offset=0):
    """One node of a version block: (key, value bytes, children, end offset)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = data.index(b"\0\0", offset + 6)
    while (key_end - offset - 6) % 2:
        key_end = data.index(b"\0\0", key_end + 1)
    key = data[offset + 6:key_end].decode("utf-16-le")
    position = (key_end + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length
    value = data[position:position + size]
    position = (position + size + 3) & ~3
    children = []
    while position < end:
        child = version_node(data, position)
        children.append(child)
        position = (child[3] + 3) & ~3
    return key, value, children, end


def png_rgba(png):
    """The pixels of an 8-bit RGBA PNG without interlacing, rows top to bottom."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    position, chunks = 8, {}
    while position < len(png):
        length, kind = struct.unpack_from(">I4s", png, position)
        chunks.setdefault(kind, b"")
        chunks[kind] += png[position + 8:position + 8 + length]
        position += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    assert (depth, colour, interlace) == (8, 6, 0), "not 8-bit RGBA"
    raw, stride, rows, previous = zlib.decompress(chunks[b"IDAT"]), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[i] = (line[i] + near[2]) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, b"".join(rows)


def test_gui_subsystem_one_mib_main_stack_and_only_windows_dlls():
    headers = subprocess.run([OBJDUMP, "-p", EXE], capture_output=True, text=True, check=True).stdout
    assert re.search(r"^Subsystem\s+00000002\s+\(Windows GUI\)", headers, re.M)
    assert re.search(r"^SizeOfStackReserve\s+0*100000$", headers, re.M)
    dlls = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
    assert dlls and dlls <= WINDOWS_DLLS, dlls - WINDOWS_DLLS


def test_version_block():
    key, fixed, children, _ = version_node(resource(16, 1))
    assert key == "VS_VERSION_INFO"
    (signature, _, file_ms, file_ls, product_ms, product_ls, mask, flags, system, kind, subtype, _, _) = \
        struct.unpack("<13I", fixed)
    assert signature == 0xFEEF04BD
    assert (file_ms, file_ls, product_ms, product_ls) == (0x10000, 0x40000, 0x10000, 0x40000)
    assert (mask, flags, system, kind, subtype) == (0x3F, 0, 0x40004, 1, 0)
    blocks = {child[0]: child for child in children}
    tables = blocks["StringFileInfo"][2]
    assert [table[0] for table in tables] == ["000004b0"]
    strings = [(entry[0], entry[1].decode("utf-16-le").rstrip("\0")) for entry in tables[0][2]]
    assert strings == [("CompanyName", "Oren Valtis"), ("FileDescription", "TAVIQ"), ("FileVersion", "1.0.4"),
                       ("ProductName", "TAVIQ"), ("ProductVersion", "1.0.4")], strings
    translation = blocks["VarFileInfo"][2][0]
    assert translation[0] == "Translation" and translation[1] == struct.pack("<HH", 0x0000, 0x04B0)


def test_manifest_declares_only_common_controls_6():
    manifest = resource(24, 1).decode("utf-8")
    identities = re.findall(r"<assemblyIdentity\b[^>]*>", manifest)
    assert len(identities) == 1 and re.findall(r"<dependentAssembly>", manifest) == ["<dependentAssembly>"]
    for attribute in ('name="Microsoft.Windows.Common-Controls"', 'version="6.0.0.0"', 'type="win32"',
                      'processorArchitecture="*"', 'language="*"', 'publicKeyToken="6595b64144ccf1df"'):
        assert attribute in identities[0], attribute
    for absent in ("dpiAware", "dpiAwareness", "requestedExecutionLevel", "supportedOS"):
        assert absent not in manifest, absent


def icon_images():
    group = resource(14, 32512)
    reserved, kind, count = struct.unpack_from("<HHH", group)
    assert (reserved, kind) == (0, 1)
    images = []
    for index in range(count):
        width, height, _, _, _, bits, _, number = struct.unpack_from("<BBBBHHIH", group, 6 + index * 14)
        images.append(((width or 256), (height or 256), bits, number, resource(3, number)))
    return images


def test_icon_group_32512_holds_six_png_images():
    images = icon_images()
    assert [(w, h, bits, number) for w, h, bits, number, _ in images] == \
        [(size, size, 32, number) for number, size in enumerate([16, 24, 32, 48, 64, 256], start=1)]
    for size, _, _, _, data in images:
        assert png_rgba(data)[:2] == (size, size)


def test_default_window_icon_is_the_32_pixel_image_with_its_alpha():
    png = next(data for size, _, _, _, data in icon_images() if size == 32)
    width, height, expected = png_rgba(png)
    # Reading a bitmap's pixels takes a screen device context: a display.
    with Wine() as wine:
        line = wine.run(ICON_PROBE)
    found = re.fullmatch(r"size=(\d+)x(\d+) metrics=32x32 rgba=([0-9a-f]+)", line)
    assert found, line
    assert (int(found.group(1)), int(found.group(2))) == (width, height)
    rgba = bytes.fromhex(found.group(3))
    assert rgba[3::4] == expected[3::4], "alpha differs from the PNG's"
    assert any(alpha not in (0, 255) for alpha in rgba[3::4]), "the image has no partial alpha to compare"
    # Colour where the pixel is drawn; fully transparent pixels carry no colour worth comparing.
    for i in range(0, len(rgba), 4):
        if expected[i + 3] == 255:
            assert rgba[i:i + 3] == expected[i:i + 3], f"pixel {i // 4}"


if __name__ == "__main__":
    main([test_gui_subsystem_one_mib_main_stack_and_only_windows_dlls, test_version_block,
          test_manifest_declares_only_common_controls_6, test_icon_group_32512_holds_six_png_images,
          test_default_window_icon_is_the_32_pixel_image_with_its_alpha])
