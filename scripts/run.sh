#!/usr/bin/env bash
# Installs what is missing, builds Kelvora and starts it on its embedded database.
# The first start creates the database and prints the administrator's one-time password.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD="${KELVORA_BUILD_DIR:-build}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
exec "$BUILD/src/kelvora" "$@"
