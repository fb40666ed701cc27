# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by run.sh and test.sh: makes sure the Debian packages Ruzadi needs are installed.
# Usage: ensure_packages PKG...
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local line="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Ruzadi needs these Debian packages: ${missing[*]}" >&2
    echo "Install them as root, then run this command again:" >&2
    echo "  sudo apt-get update && sudo $line" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get update -q
  DEBIAN_FRONTEND=noninteractive $line
}

# What building Ruzadi needs, and what it needs at run time.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev qt6-l10n-tools libgl-dev libsqlite3-dev)
RUNTIME_PACKAGES=(shared-mime-info qt6-translations-l10n qt6-wayland fonts-wqy-microhei libqt6dbus6 libsqlite3-0)
# What the tests need besides: mounts and loop volumes, and the desktop's own trash tools
# (trash-cli, and gio with the gvfs trash backend on a private session bus) to check that they
# read what Ruzadi writes; the validators of desktop entries, AppStream files, manual pages and
# Debian packages, and what building a Debian package needs.
TEST_PACKAGES=(util-linux bsdutils mount e2fsprogs trash-cli libglib2.0-bin gvfs dbus-daemon dbus-bin
  desktop-file-utils appstream man-db lintian dpkg-dev file)
