#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package on a clean Debian 12 (a debootstrap chroot), runs it there and
# removes and purges it again: what a packager checks before a release. Needs root and the
# Debian mirror of /etc/apt; not run by ctest.
# Usage: scripts/check-deb-in-chroot.sh PACKAGE.deb [CHROOT]
#   CHROOT is made with debootstrap (minbase) when it does not exist yet, and kept for the next run.
set -euo pipefail
deb=$(readlink -f "$1")
root=${2:-/var/tmp/ruzadi-chroot}
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "run as root"
mirror=$(grep -rhoE 'https?://[^ ]+/debian/?$' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null | head -1 || true)
mirror=${mirror:-http://deb.debian.org/debian}
if [ ! -x "$root/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap
  debootstrap --variant=minbase bookworm "$root" "$mirror"
fi
mount -t proc proc "$root/proc"
trap 'umount "$root/proc"' EXIT
cp "$deb" "$root/root/ruzadi.deb"

# Installed without its recommendations: the command line needs none of them.
chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 sh -c \
  'apt-get update -q >/dev/null && apt-get install -y --no-install-recommends /root/ruzadi.deb >/dev/null' \
  || fail "the package does not install"

# It starts, in every language, and writes nothing into a home it only lists from.
chroot "$root" env -i PATH=/usr/bin:/bin bash -c '
  set -u
  home=$(mktemp -d /tmp/home.XXXXXX)
  run() { env -i PATH=/usr/bin:/bin HOME="$home" "$@"; }
  run /usr/bin/ruzadi --version | grep -q "^Ruzadi " || { echo "no version"; exit 1; }
  run LC_ALL=C.UTF-8 /usr/bin/ruzadi --help | grep -q "^用法：ruzadi \[選項\]" || { echo "--help, original"; exit 1; }
  run LANG=en_US.UTF-8 /usr/bin/ruzadi --help | grep -q "^Usage: ruzadi" || { echo "--help, English"; exit 1; }
  run LANG=zh_CN.UTF-8 /usr/bin/ruzadi --help | grep -q "^用法：ruzadi \[选项\]" || { echo "--help, Simplified"; exit 1; }
  for what in --folders --recycle-bin; do
    status=0
    run LANG=en_US.UTF-8 /usr/bin/ruzadi --list $what >/dev/null 2>&1 || status=$?
    [ $status -le 1 ] || { echo "--list $what: status $status"; exit 1; }
  done
  [ -z "$(find "$home" -mindepth 1)" ] || { echo "the command line wrote into the home"; exit 1; }
  status=0
  run XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen LANG=en_US.UTF-8 timeout 5 /usr/bin/ruzadi || status=$?
  [ $status = 124 ] || { echo "the window did not run (status $status)"; exit 1; }
  rm -rf "$home"
' || fail "the installed program"

# Removed and purged, nothing of it is left.
chroot "$root" env DEBIAN_FRONTEND=noninteractive sh -c 'apt-get purge -y ruzadi >/dev/null' || fail "purge"
left=$(chroot "$root" find / -xdev \( -iname '*ruzadi*' \) -not -path /root/ruzadi.deb)
[ -z "$left" ] || fail "left after purging: $left"
echo "installed, ran, purged on a clean Debian 12: $deb"
