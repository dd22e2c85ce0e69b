#!/usr/bin/env bash
# Installs what is missing, builds Kelvora and starts it on its embedded database.
# The first start creates the database and prints the administrator's one-time password.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD="${KELVORA_BUILD_DIR:-build}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target kelvora
if [ "${QT_QPA_PLATFORM:-}" = "offscreen" ] || { [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; }; then
  # No screen on this machine: start the program, let it come up to its login window, then stop it.
  export QT_QPA_PLATFORM=offscreen
  set +e
  timeout 20 "$BUILD/src/kelvora" "$@"
  rc=$?
  set -e
  if [ $rc -eq 124 ]; then echo "Kelvora started (no screen here to show its window); stopped after 20 s."; exit 0; fi
  exit $rc
fi
exec "$BUILD/src/kelvora" "$@"
