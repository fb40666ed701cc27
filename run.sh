#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Ruzadi (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target ruzadi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Ruzadi is a desktop program and no display was found." >&2
  echo "Without a desktop, run it inside a virtual X server:  xvfb-run ./run.sh" >&2
  exit 1
fi
# KVConfig.ini is kept beside the program, in build/release/src.
exec build/release/src/ruzadi "$@"
