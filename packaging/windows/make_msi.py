#!/usr/bin/env python3
"""Builds the per-user MSI with wixl from the generated installer source. The product code is made
from the upgrade code and the version, so that each version has its own and a rebuild the same."""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import uuid


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="the generated .wxs")
    parser.add_argument("--version", required=True, help="major.minor.patch")
    parser.add_argument("--program", required=True)
    parser.add_argument("--installer-actions", required=True)
    parser.add_argument("--icon", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--wixl", default="wixl")
    args = parser.parse_args()
    if not re.fullmatch(r"\d+\.\d+\.\d+", args.version):
        sys.exit("make_msi: not a version of the form major.minor.patch: " + args.version)
    with open(args.source, encoding="utf-8") as f:
        upgrade_code = re.search(r'UpgradeCode="([0-9A-Fa-f-]{36})"', f.read()).group(1)
    product_code = str(uuid.uuid5(uuid.UUID(upgrade_code), args.version)).upper()
    # wixl finds files only by relative names, from the folder it runs in.
    with tempfile.TemporaryDirectory(prefix="make-msi-") as folder:
        files = {"Program": args.program, "InstallerActions": args.installer_actions, "Icon": args.icon}
        command = [args.wixl, "--arch", "x64", "-o", os.path.abspath(args.output),
                   "-D", "Version=" + args.version, "-D", "ProductCode=" + product_code,
                   # What Installed apps shows as the size: the installed program, in KiB.
                   "-D", "InstalledKiB=" + str((os.path.getsize(args.program) + 1023) // 1024)]
        for name, path in files.items():
            os.symlink(os.path.abspath(path), os.path.join(folder, name + os.path.splitext(path)[1]))
            command += ["-D", name + "=" + name + os.path.splitext(path)[1]]
        command.append(os.path.abspath(args.source))
        result = subprocess.run(command, capture_output=True, text=True, cwd=folder)
    # wixl notes every attribute it does not act on; only a failure is worth showing.
    if result.returncode != 0:
        sys.stderr.write(result.stdout + result.stderr)
    return result.returncode


if __name__ == "__main__":
    sys.exit(main())
