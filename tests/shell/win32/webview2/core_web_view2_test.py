#!/usr/bin/env python3
"""Checks the project's WebView2 COM declarations against the ABI facts file.

For every interface the header defines: it derives from the base the facts file names (IUnknown, or
the interface a newer one extends, whose slots it continues), and its IID, its methods (names,
order, count) and each method's parameter types are those the facts file lists.

    core_web_view2_test.py HEADER FACTS

Exits 77 (skipped) when the facts file is absent, and fails then in CI, where it must be there.
"""

import os
import re
import sys
from pathlib import Path

SKIPPED = 77


def normalize_type(text):
    text = re.sub(r"\bconst\b", "", text)
    return re.sub(r"\s+", "", text)


def facts_interfaces(text):
    """name -> (iid, [(method, [parameter types])], base, first slot) from the facts file's interface
    sections."""
    interfaces = {}
    for section in re.split(r"\n#### ", text)[1:]:
        name = section.split("\n", 1)[0].strip()
        iid = re.search(r"IID: `([0-9a-f-]{36})`", section)
        if not name.startswith("ICoreWebView2") or not iid:
            continue
        methods = []
        for row in re.finditer(r"^\| *(\d+) *\| *(\d+) *\| *(\w+) *\| *([^|]*?) *\|", section, re.M):
            slot, offset, method, parameters = int(row[1]), int(row[2]), row[3], row[4]
            if offset != slot * 8 or slot != len(methods) + 3:
                sys.exit(f"facts file: {name}.{method} at slot {slot}, offset {offset}: table out of order")
            types = [] if parameters == "(none)" else [normalize_type(t) for t in re.findall(r"`([^`]+)`", parameters)]
            methods.append((method, types))
        if not methods:
            sys.exit(f"facts file: no method table for {name}")
        interfaces[name] = (iid[1].lower(), methods, "IUnknown", 3)
    # Interfaces that extend another: "**NAME**: IID `...`; base `BASE`", then a table of
    # | method | slot | offset | parameters | returns |, the slots going on from the base's.
    for section in re.finditer(r"^\*\*(ICoreWebView2\w*)\*\*: IID `([0-9a-f-]{36})`; base `(\w+)`.*\n\s*((?:\|.*\n)+)",
                               text, re.M):
        name, iid, base = section[1], section[2].lower(), section[3]
        methods, first = [], None
        for row in re.finditer(r"^\| *(\w+) *\| *(\d+) *\| *(\d+) *\| *([^|]*?) *\|", section[4], re.M):
            method, slot, offset, parameters = row[1], int(row[2]), int(row[3]), row[4]
            first = slot if first is None else first
            if offset != slot * 8 or slot != first + len(methods):
                sys.exit(f"facts file: {name}.{method} at slot {slot}, offset {offset}: table out of order")
            types = [] if parameters == "(none)" else [normalize_type(t) for t in re.findall(r"`([^`]+)`", parameters)]
            methods.append((method, types))
        if not methods:
            sys.exit(f"facts file: no method table for {name}")
        interfaces[name] = (iid, methods, base, first)
    # The table of the other handler interfaces: each has Invoke alone, at slot 3.
    for row in re.finditer(r"^\| (ICoreWebView2\w+Handler) \| `([0-9a-f-]{36})` \| ([^|]+) \|", text, re.M):
        types = [normalize_type(t) for t in re.findall(r"`([^`]+)`", row[3])]
        interfaces.setdefault(row[1], (row[2].lower(), [("Invoke", types)], "IUnknown", 3))
    return interfaces


def slots_of(name, interfaces):
    """The vtable slots of an interface, its bases' included."""
    if name == "IUnknown":
        return 3
    _, methods, base, _ = interfaces[name]
    return slots_of(base, interfaces) + len(methods)


def header_interfaces(text):
    """name -> (iid, [(method, [parameter types])], base) from the header's interface definitions."""
    interfaces = {}
    for match in re.finditer(r"struct (\w+)\s*:\s*([^{]+)\{(.*?)\n\};", text, re.S):
        name, bases, body = match[1], match[2].strip(), " ".join(match[3].split())
        if not re.fullmatch(r"\w+", bases):
            sys.exit(f"header: {name} derives from {bases}, not from one interface")
        if "~" in body:
            sys.exit(f"header: {name} declares a destructor, which would add vtable slots")
        iid = re.search(
            r"static constexpr IID iid\{0x([0-9a-f]{8}), 0x([0-9a-f]{4}), 0x([0-9a-f]{4}), \{((?:0x[0-9a-f]{2},? ?){8})\}\};",
            body)
        if not iid:
            sys.exit(f"header: {name} has no IID in the expected form")
        tail = "".join(b[2:] for b in re.findall(r"0x[0-9a-f]{2}", iid[4]))
        iid_text = f"{iid[1]}-{iid[2]}-{iid[3]}-{tail[:4]}-{tail[4:]}"
        virtuals = re.findall(r"virtual ([^;]*?);", body)
        methods = []
        for declaration in virtuals:
            method = re.fullmatch(r"HRESULT STDMETHODCALLTYPE (\w+)\(([^)]*)\) = 0", declaration)
            if not method:
                sys.exit(f"header: {name}: unexpected virtual declaration: {declaration}")
            parameters = [p.strip() for p in method[2].split(",") if p.strip()]
            types = [normalize_type(re.sub(r"\w+$", "", p)) for p in parameters]
            methods.append((method[1], types))
        interfaces[name] = (iid_text, methods, bases)
    return interfaces


def main():
    header_path, facts_path = Path(sys.argv[1]), Path(sys.argv[2])
    if not facts_path.is_file():
        if os.environ.get("CI") == "true":
            print(f"no ABI facts file at {facts_path}")
            return 1
        print(f"skipped: no ABI facts file at {facts_path}")
        return SKIPPED
    facts = facts_interfaces(facts_path.read_text(encoding="utf-8"))
    declared = header_interfaces(header_path.read_text(encoding="utf-8"))
    if not declared:
        print("header: no interface definitions found")
        return 1
    problems = []
    for name, (iid, methods, base) in declared.items():
        if name not in facts:
            problems.append(f"{name}: not in the facts file")
            continue
        expected_iid, expected_methods, expected_base, first_slot = facts[name]
        if iid != expected_iid:
            problems.append(f"{name}: IID {iid}, facts say {expected_iid}")
        if base != expected_base:
            problems.append(f"{name}: derives from {base}, facts say {expected_base}")
        elif base != "IUnknown" and base not in facts:
            problems.append(f"{name}: its base {base} is not in the facts file")
        elif slots_of(base, facts) != first_slot:
            problems.append(f"{name}: its methods start at slot {slots_of(base, facts)}, facts say {first_slot}")
        for slot, (have, want) in enumerate(zip(methods, expected_methods), start=first_slot):
            if have[0] != want[0]:
                problems.append(f"{name}: slot {slot} is {have[0]}, facts say {want[0]}")
                break
            if have[1] != want[1]:
                problems.append(f"{name}.{have[0]}: parameters {have[1]}, facts say {want[1]}")
        if len(methods) != len(expected_methods):
            problems.append(f"{name}: {len(methods)} methods, facts say {len(expected_methods)}")
    for problem in problems:
        print(problem)
    print(f"{len(declared)} interfaces checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
