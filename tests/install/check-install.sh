#!/usr/bin/env bash
# What `cmake --install` puts where, that the desktop's own validators accept the desktop
# entry and the AppStream file, and what the Debian package holds and depends on.
# Usage: check-install.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/ruzadi-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

sizes=(16 22 24 32 48 64 128 256)
expected=(
  bin/ruzadi
  lib/ruzadi/ruzadi-window.so
  share/ruzadi/help.html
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

# 2. The validators.
desktop-file-validate "$root/share/applications/org.ruzadi.Ruzadi.desktop" \
  || fail "desktop-file-validate refuses the desktop entry"
desktop-file-validate "$root/share/applications/org.ruzadi.Ruzadi.desktop" 2>&1 | grep -E "error|warning" \
  && fail "desktop-file-validate warns about the desktop entry"
appstreamcli validate --no-net "$root/share/metainfo/org.ruzadi.Ruzadi.metainfo.xml" >/dev/null \
  || fail "appstreamcli refuses the metainfo file"
grep -qx 'Categories=System;Utility;' "$root/share/applications/org.ruzadi.Ruzadi.desktop" || fail "categories"
grep -q '^Name\[zh_TW\]=' "$root/share/applications/org.ruzadi.Ruzadi.desktop" || fail "no Traditional Chinese name"
if command -v man >/dev/null; then
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/ruzadi.1.gz" 2>&1 >/dev/null) || true
  [ -z "$out" ] || fail "the manual page has faults: $out"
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
echo "installed and packaged: ${#expected[@]} files checked"
