#!/usr/bin/env python3
"""Builds the per-user MSI with wixl from the generated installer source, then writes into the
database what wixl 0.101 leaves out. The product code is made from the upgrade code and the
version, so that each version has its own and a rebuild the same; the package code from the
version, the commit and the packed files, so that the same commit builds the same bytes.

Runs on the system's Python, which has msitools' library through GObject introspection."""
import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import uuid
import xml.etree.ElementTree as ElementTree

import gi

gi.require_version("Libmsi", "1.0")
from gi.repository import Libmsi  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from authenticode import Certificate, SigningError  # noqa: E402
from pe_version import NotVersioned, file_version  # noqa: E402

WIX = "{http://schemas.microsoft.com/wix/2006/wi}"
# A custom action's type bits (the CustomAction table's Type column).
IN_SCRIPT = 0x400
NO_IMPERSONATE = 0x800
# Seconds from the FILETIME epoch (1601) to the Unix one.
FILETIME_OFFSET = 11_644_473_600


def query(database, sql):
    statement = Libmsi.Query.new(database, sql)
    statement.execute(None)
    rows = []
    while sql.startswith("SELECT") and (row := statement.fetch()) is not None:
        rows.append(row)
    statement.close()
    return rows


def sequence_of(database, action):
    rows = query(database, f"SELECT `Sequence` FROM `InstallExecuteSequence` WHERE `Action`='{action}'")
    if not rows:
        raise ValueError(f"no {action} in InstallExecuteSequence")
    return rows[0].get_int(1)


def complete(path, source, folder, defines, package_code, epoch):
    """What wixl ignores, applied to its database as the source asks: the version and language
    of each versioned file (Windows Installer replaces a versioned file on disk only by a versioned
    entry, and keeps no hash for it), where MajorUpgrade schedules the removal of the older
    version, the folder of each RemoveFolder, each ShortcutProperty (a table of Windows Installer
    5.0), and custom actions that run as the user unless they say otherwise (wixl marks every one
    NoImpersonate, which only a deferred action can be). And the summary's times and package code."""
    root = ElementTree.parse(source).getroot()
    resolve = lambda text: re.sub(r"\$\(var\.(\w+)\)", lambda m: defines[m.group(1)], text)  # noqa: E731
    database = Libmsi.Database.new(path, Libmsi.DbFlags.TRANSACT, None)
    for element in root.iter(WIX + "File"):
        try:
            version, language = file_version(os.path.join(folder, resolve(element.get("Source"))))
        except NotVersioned:
            continue
        key = element.get("Id")
        query(database, f"UPDATE `File` SET `Version`='{version}', `Language`='{language}' WHERE `File`='{key}'")
        query(database, f"DELETE FROM `MsiFileHash` WHERE `File_`='{key}'")
    for element in root.iter(WIX + "MajorUpgrade"):
        schedule = element.get("Schedule", "afterInstallValidate")
        after = re.fullmatch(r"after(\w+)", schedule).group(1)
        sequence = sequence_of(database, after) + 1
        taken = query(database, f"SELECT `Action` FROM `InstallExecuteSequence` WHERE `Sequence`={sequence} "
                                "AND `Action`<>'RemoveExistingProducts'")
        if taken:
            raise ValueError(f"sequence {sequence} after {after} is taken by {taken[0].get_string(1)}")
        query(database, f"UPDATE `InstallExecuteSequence` SET `Sequence`={sequence} "
                        "WHERE `Action`='RemoveExistingProducts'")
    for element in root.iter(WIX + "RemoveFolder"):
        if element.get("Directory"):
            query(database, f"UPDATE `RemoveFile` SET `DirProperty`='{element.get('Directory')}' "
                            f"WHERE `FileKey`='{element.get('Id')}'")
    properties = [(element.get("Id"), shortcut.get("Id"), element.get("Key"), element.get("Value"))
                  for shortcut in root.iter(WIX + "Shortcut") for element in shortcut.iter(WIX + "ShortcutProperty")]
    if properties:
        query(database, "CREATE TABLE `MsiShortcutProperty` (`MsiShortcutProperty` CHAR(72) NOT NULL, "
                        "`Shortcut_` CHAR(72) NOT NULL, `PropertyKey` CHAR(0) NOT NULL, "
                        "`PropVariantValue` CHAR(0) NOT NULL PRIMARY KEY `MsiShortcutProperty`)")
    for row in properties:
        query(database, "INSERT INTO `MsiShortcutProperty` (`MsiShortcutProperty`, `Shortcut_`, `PropertyKey`, "
                        "`PropVariantValue`) VALUES ('%s', '%s', '%s', '%s')" % row)
    for element in root.iter(WIX + "CustomAction"):
        (row,) = query(database, f"SELECT `Type` FROM `CustomAction` WHERE `Action`='{element.get('Id')}'")
        kind = row.get_int(1) & ~NO_IMPERSONATE
        if element.get("Impersonate") == "no" and kind & IN_SCRIPT:
            kind |= NO_IMPERSONATE
        query(database, f"UPDATE `CustomAction` SET `Type`={kind} WHERE `Action`='{element.get('Id')}'")
    summary = Libmsi.SummaryInfo.new(database, 3)
    time = (epoch + FILETIME_OFFSET) * 10_000_000
    summary.set_filetime(Libmsi.Property.CREATED_TM, time)
    summary.set_filetime(Libmsi.Property.LASTSAVED_TM, time)
    summary.set_string(Libmsi.Property.UUID, "{" + package_code + "}")
    summary.persist()
    database.commit()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="the generated .wxs")
    parser.add_argument("--version", required=True, help="major.minor.patch")
    parser.add_argument("--program", required=True)
    parser.add_argument("--installer-actions", required=True)
    parser.add_argument("--icon", required=True)
    parser.add_argument("--notices", required=True, help="the licence notices installed beside the program")
    parser.add_argument("--output", required=True)
    parser.add_argument("--epoch", type=int, required=True,
                        help="the time every date in the package carries, in seconds since 1970")
    parser.add_argument("--commit", default="", help="the commit built")
    parser.add_argument("--sign", action="store_true",
                        help="sign the program, the installer's library and the MSI with the certificate the "
                             "environment names (authenticode.py); without one, say that it stays unsigned")
    parser.add_argument("--wixl", default="wixl")
    parser.add_argument("--osslsigncode", default="osslsigncode")
    args = parser.parse_args()
    if not re.fullmatch(r"\d+\.\d+\.\d+", args.version):
        sys.exit("make_msi: not a version of the form major.minor.patch: " + args.version)
    try:
        certificate = Certificate.from_environment() if args.sign else None
    except SigningError as error:
        sys.exit(f"make_msi: {error}")
    with open(args.source, encoding="utf-8") as f:
        source = f.read()
    upgrade_code = re.search(r'UpgradeCode="([0-9A-Fa-f-]{36})"', source).group(1)
    product_code = str(uuid.uuid5(uuid.UUID(upgrade_code), args.version)).upper()
    name = re.search(r'<Product [^>]*\bName="([^"]+)"', source).group(1)
    home = re.search(r'Id="ARPURLINFOABOUT" Value="([^"]+)"', source).group(1)
    try:
        return build(args, source, name, home, upgrade_code, product_code, certificate)
    except SigningError as error:
        sys.exit(f"make_msi: {error}")


def build(args, source, name, home, upgrade_code, product_code, certificate):
    output = os.path.abspath(args.output)
    # wixl finds files only by relative names, from the folder it runs in. Copies, dated like
    # everything else, since the cabinet stores each file's time.
    with tempfile.TemporaryDirectory(prefix="make-msi-") as folder:
        defines = {}
        files = {"Program": args.program, "InstallerActions": args.installer_actions, "Icon": args.icon,
                 "Notices": args.notices}
        digest = hashlib.sha256(source.encode())
        for key, path in files.items():
            copy = os.path.join(folder, os.path.basename(path))
            shutil.copyfile(path, copy)
            if certificate and key in ("Program", "InstallerActions"):
                certificate.sign(copy, name, home, args.osslsigncode)
            os.utime(copy, (args.epoch, args.epoch))
            defines[key] = os.path.basename(copy)
            with open(copy, "rb") as f:
                digest.update(f.read())
        package_code = str(uuid.uuid5(uuid.UUID(upgrade_code),
                                      f"{args.version} {args.commit} {digest.hexdigest()}")).upper()
        defines.update(Version=args.version, ProductCode=product_code,
                       # What Installed apps shows as the size: the installed program, in KiB.
                       InstalledKiB=str((os.path.getsize(os.path.join(folder, defines["Program"])) + 1023) // 1024))
        built = os.path.join(folder, "built.msi")
        command = [args.wixl, "--arch", "x64", "-o", built]
        for key, value in defines.items():
            command += ["-D", f"{key}={value}"]
        # wixl refuses the elements it does not know; complete() writes them into the database.
        wixl_source = os.path.join(folder, "taviq.wxs")
        with open(wixl_source, "w", encoding="utf-8") as f:
            f.write(re.sub(r"\s*<ShortcutProperty\b[^>]*/>", "", source))
        command.append(wixl_source)
        result = subprocess.run(command, capture_output=True, text=True, cwd=folder)
        # wixl notes every attribute it does not act on; only a failure is worth showing.
        if result.returncode != 0:
            sys.stderr.write(result.stdout + result.stderr)
            return result.returncode
        complete(built, args.source, folder, defines, package_code, args.epoch)
        if certificate:
            certificate.sign(built, f"{name} {args.version}", home, args.osslsigncode)
        if certificate and not certificate.timestamp_url:
            print(f"make_msi: {os.path.basename(output)} is signed without a time stamp, so its signature stops "
                  "verifying when the certificate expires (TAVIQ_SIGNING_TIMESTAMP_URL names a time-stamping "
                  "server)")
        if args.sign and not certificate:
            print(f"make_msi: {os.path.basename(output)} is not signed: no certificate in the environment "
                  "(TAVIQ_SIGNING_PKCS12 and TAVIQ_SIGNING_PASSWORD)")
        os.makedirs(os.path.dirname(output), exist_ok=True)
        shutil.move(built, output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
