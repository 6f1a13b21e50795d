"""The version resource of a Windows executable: its fixed file version and the languages of its
translation table, as Windows Installer's File table writes them."""
import struct

RT_VERSION = 16
FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD


class NotVersioned(Exception):
    pass


def _resource_section(data):
    """The resource directory's bytes and a function from a relative address to a file offset."""
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header:header + 4] != b"PE\0\0":
        raise NotVersioned("not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", data, header + 6)
    optional = header + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    resource_rva, resource_size = struct.unpack_from("<II", data, directories + 2 * 8)
    if resource_size == 0:
        raise NotVersioned("no resources")
    table = optional + optional_size
    spans = [struct.unpack_from("<8xIIII", data, table + 40 * index) for index in range(sections)]

    def offset(rva):
        for virtual_size, address, raw_size, raw in spans:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw + rva - address
        raise NotVersioned(f"address {rva:#x} lies in no section")

    return offset(resource_rva), offset


def _entries(data, base, directory):
    named, numbered = struct.unpack_from("<12xHH", data, base + directory)
    for index in range(named + numbered):
        name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * index)
        yield name, target


def _version_block(data):
    base, offset = _resource_section(data)
    for kind, types in _entries(data, base, 0):
        if kind == RT_VERSION and types & 0x80000000:
            for _, languages in _entries(data, base, types & 0x7FFFFFFF):
                for _, leaf in _entries(data, base, languages & 0x7FFFFFFF):
                    rva, size = struct.unpack_from("<II", data, base + leaf)
                    start = offset(rva)
                    return data[start:start + size]
    raise NotVersioned("no version resource")


def _blocks(block, start, end):
    """The children of a VS_VERSIONINFO node: (key, value, children's start, end) each."""
    while start + 6 <= end:
        length, value_length, kind = struct.unpack_from("<HHH", block, start)
        if length == 0:
            break
        key_end = start + 6
        while block[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = block[start + 6:key_end].decode("utf-16-le")
        value = (key_end + 2 + 3) & ~3
        value_bytes = value_length * (2 if kind == 1 else 1)
        children = (value + value_bytes + 3) & ~3
        yield key, block[value:value + value_bytes], children, start + length
        start = (start + length + 3) & ~3


def file_version(path):
    """("major.minor.build.revision", "language[,language…]") of the file's version resource."""
    with open(path, "rb") as f:
        block = _version_block(f.read())
    (key, fixed, children, end), = _blocks(block, 0, len(block))
    signature, _, most, least = struct.unpack_from("<IIII", fixed)
    if key != "VS_VERSION_INFO" or signature != FIXED_FILE_INFO_SIGNATURE:
        raise NotVersioned("a malformed version resource")
    version = f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"
    languages = []
    for name, _, start, stop in _blocks(block, children, end):
        if name == "VarFileInfo":
            for entry, value, _, _ in _blocks(block, start, stop):
                if entry == "Translation":
                    languages += [str(language) for language, _ in struct.iter_unpack("<HH", value)]
    return version, ",".join(languages) or "0"
