#!/bin/sh
# deb_checks_test.sh DEB: the Debian package against its kind's own checkers: lintian on the package, and
# the desktop entry and the AppStream metadata inside it. Errors and warnings fail.
set -eu
deb=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
desktop-file-validate "$work"/usr/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$work"/usr/share/metainfo/*.metainfo.xml
status=0
lintian --fail-on error,warning --pedantic "$deb" >"$work/lintian.txt" 2>&1 || status=$?
# lintian says it would rather not run as root; it checks all the same.
grep -v '^running with root privileges' "$work/lintian.txt" || true
exit $status
