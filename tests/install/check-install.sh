#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where, that the desktop's own validators accept the desktop
# entry, the AppStream file and the manual page, and that the Debian package holds what it
# should, depends on what it needs and passes lintian --pedantic.
# Usage: check-install.sh BUILD_DIR MODULE_DIR (the window module's folder below the prefix)
set -euo pipefail
build=$1
module_dir=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/ruzadi-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

sizes=(16 22 24 32 48 64 128 256)
expected=(
  bin/ruzadi
  "$module_dir/ruzadi-window.so"
  share/doc/ruzadi/help.html
  share/doc/ruzadi/help_en.html
  share/doc/ruzadi/help_zh_CN.html
  share/doc/ruzadi/copyright
  share/doc/ruzadi/changelog.gz
  share/lintian/overrides/ruzadi
  share/doc-base/ruzadi
  share/applications/org.ruzadi.Ruzadi.desktop
  share/metainfo/org.ruzadi.Ruzadi.metainfo.xml
  share/icons/hicolor/scalable/apps/org.ruzadi.Ruzadi.svg
  share/man/man1/ruzadi.1.gz
  share/doc/ruzadi/examples/ruzadi-clean.service
  share/doc/ruzadi/examples/ruzadi-clean.timer
)
for s in "${sizes[@]}"; do expected+=("share/icons/hicolor/${s}x${s}/apps/org.ruzadi.Ruzadi.png"); done

# 1. Installing into a staging folder.
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
root="$work/stage/usr"
for f in "${expected[@]}"; do
  [ -s "$root/$f" ] || fail "cmake --install did not install $f"
done
[ -x "$root/bin/ruzadi" ] || fail "the installed program is not executable"
for s in "${sizes[@]}"; do
  file -b "$root/share/icons/hicolor/${s}x${s}/apps/org.ruzadi.Ruzadi.png" | grep -q "PNG image data, $s x $s" \
    || fail "the ${s}x${s} icon is not a ${s}x${s} PNG"
done

# 2. The validators. A validator is installed when missing (as root); one that cannot be
# installed here is skipped, and says so.
. "$here/../../scripts/deps.sh"
have() { # have COMMAND PACKAGE
  command -v "$1" >/dev/null && return 0
  ensure_packages "$2" >&2 || true
  command -v "$1" >/dev/null && return 0
  echo "SKIP: $1 (package $2) cannot be installed here" >&2
  return 1
}
desktop=$root/share/applications/org.ruzadi.Ruzadi.desktop
if have desktop-file-validate desktop-file-utils; then
  out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate refuses the desktop entry: $out"
  # Hints too: two main categories put the program twice in a menu.
  [ -z "$out" ] || fail "desktop-file-validate: $out"
fi
grep -qx 'Categories=System;Filesystem;' "$desktop" || fail "categories"
grep -qx 'StartupWMClass=ruzadi' "$desktop" || fail "the desktop entry does not name the window's class"
grep -q '^Name\[zh_TW\]=' "$desktop" || fail "no Traditional Chinese name"
if have appstreamcli appstream; then
  out=$(appstreamcli validate --pedantic --no-net --no-color "$root/share/metainfo/org.ruzadi.Ruzadi.metainfo.xml" 2>&1) \
    || fail "appstreamcli refuses the metainfo file: $out"
  # The one note left: the identifier's capital R. It is the desktop file's name and the
  # program's desktop file name (reverse DNS, as the desktops name their own programs);
  # changing it would hide the program's icon and name from every dock that knows it.
  notes=$(grep -E '^[EWIP]: ' <<<"$out" | grep -v '^P: org.ruzadi.Ruzadi:[0-9]*: cid-contains-uppercase-letter org.ruzadi.Ruzadi$' || true)
  [ -z "$notes" ] || fail "appstreamcli validate --pedantic: $notes"
fi
for tag in project_license developer_name releases; do
  grep -q "<$tag>" "$root/share/metainfo/org.ruzadi.Ruzadi.metainfo.xml" || fail "the metainfo file lacks <$tag>"
done
if have man man-db; then
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/ruzadi.1.gz" 2>&1 >/dev/null) || true
  [ -z "$out" ] || fail "the manual page has faults: $out"
  LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$root/share/man/man1/ruzadi.1.gz" 2>/dev/null \
    | grep -q '/usr/share/doc/ruzadi/examples/ruzadi-clean.timer' || fail "the manual page does not say where the timer is"
fi

# The weekly cleaning example names the installed program and a valid unit.
grep -q '^ExecStart=/usr/bin/ruzadi --clean ' "$root/share/doc/ruzadi/examples/ruzadi-clean.service" || fail "timer example"
if command -v systemd-analyze >/dev/null; then
  out=$(systemd-analyze verify "$root/share/doc/ruzadi/examples/ruzadi-clean.service" \
          "$root/share/doc/ruzadi/examples/ruzadi-clean.timer" 2>&1 | grep -v 'is not executable' || true)
  [ -z "$out" ] || fail "systemd-analyze: $out"
fi

# 3. The installed program answers without a window.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/ruzadi" --version | grep -q '^Ruzadi ' \
  || fail "the installed program does not tell its version"

# The installed program finds its window module: the window runs until it is stopped.
mkdir -p "$work/home" "$work/runtime" && chmod 700 "$work/runtime"
status=0
timeout 5 env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME="$work/home" \
  XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime" "$root/bin/ruzadi" \
  >"$work/window.out" 2>&1 || status=$?
[ "$status" = 124 ] || fail "the installed window did not run (status $status): $(cat "$work/window.out")"

# 4. The Debian package.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >/dev/null) || fail "cpack failed"
deb=$(ls "$work"/pkg/*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/list"
for f in "${expected[@]}"; do
  grep -qx "./usr/$f" "$work/list" || fail "the package lacks /usr/$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libqt6dbus6 libsqlite3-0 shared-mime-info; do
  grep -q "$d" <<<"$depends" || fail "the package does not depend on $d: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = ruzadi ] || fail "package name"
grep -Eq '^[^<>]+ <[^@<>[:space:]]+@[^@<>[:space:]]+>$' <<<"$(dpkg-deb -f "$deb" Maintainer)" \
  || fail "the Maintainer field has no address: $(dpkg-deb -f "$deb" Maintainer)"
# The private module needs no ldconfig: no maintainer script calls it.
dpkg-deb -e "$deb" "$work/control"
if grep -qs ldconfig "$work/control/postinst" "$work/control/postrm"; then fail "a maintainer script calls ldconfig"; fi
# The changelog's newest entry is this version.
top=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/ruzadi/changelog.gz | gzip -dc | head -1)
[[ $top == "ruzadi ($(dpkg-deb -f "$deb" Version)) "* ]] || fail "the changelog's newest entry is not this version: $top"
if have lintian lintian; then
  # E, W and P tags fail; I tags are shown (the overrides and their reasons are in
  # data/debian/lintian-overrides).
  status=0
  out=$(lintian --pedantic -I --fail-on error,warning,pedantic "$deb" 2>&1) || status=$?
  grep -v 'running with root privileges' <<<"$out" >&2 || true
  [ "$status" = 0 ] || fail "lintian --pedantic finds faults in the package"
fi
echo "installed and packaged: ${#expected[@]} files checked"
