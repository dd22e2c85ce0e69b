#!/usr/bin/env bash
# Builds Kelvora and runs every test, the database tests on SQLite and on a local PostgreSQL server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export KELVORA_TEST_PG="$(bash scripts/start-test-postgres.sh)"
BUILD="${KELVORA_BUILD_DIR:-build}"
# CI builds the libraries without optimisation or debug information, with lean objects, and leaves the
# benchmark programs out (KELVORA_OPTIMIZE, KELVORA_DEBUG_INFO, KELVORA_LEAN_OBJECTS, KELVORA_BENCH), and compiles with Clang, which takes
# markedly less time over the project than GCC (KELVORA_CXX names the compiler of a new build folder;
# without it the system's, GCC).
COMPILER=()
if [ -n "${KELVORA_CXX:-}" ]; then COMPILER=(-DCMAKE_CXX_COMPILER="$KELVORA_CXX"); fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORA_DEBUG_INFO="${KELVORA_DEBUG_INFO:--g1}" -DKELVORA_UNITY=ON \
  -DKELVORA_OPTIMIZE="${KELVORA_OPTIMIZE:--O2}" -DKELVORA_BENCH="${KELVORA_BENCH:-ON}" \
  -DKELVORA_LEAN_OBJECTS="${KELVORA_LEAN_OBJECTS:-OFF}" "${COMPILER[@]}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
# Most tests wait on the database server, the programs they start or the event loop about as long as
# they compute, and the server computes on the same cores: three test programs for two cores keep
# them busy (measured on two cores with the server pinned to them as well: two programs took 223 s,
# three 190 s and 197 s, four 204 s, six 239 s and eight 225 s, the more programs the more the
# server's sessions and the programs crowd each other out), at most 32 at a time (a program takes up
# to 150 MB) and as many as the server's sessions allow (a server started before, with fewer, is
# reused as it is).
JOBS=$(( ($(nproc) * 3 + 1) / 2 ))
[ "$JOBS" -le 32 ] || JOBS=32
PG_PORT=$(sed -n 's/.*Data Source=[^,;]*,\([0-9]*\).*/\1/p' <<<"$KELVORA_TEST_PG")
SESSIONS=$(psql -h 127.0.0.1 -p "${PG_PORT:-55432}" -U kelvora -d postgres -Atc 'SHOW max_connections' 2>/dev/null || true)
if [ -n "$SESSIONS" ] && [ $(( SESSIONS / 12 )) -lt "$JOBS" ]; then
  JOBS=$(( SESSIONS / 12 > 0 ? SESSIONS / 12 : 1 ))
  echo "The test server takes $SESSIONS sessions: $JOBS tests at a time." >&2
fi
QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS"
