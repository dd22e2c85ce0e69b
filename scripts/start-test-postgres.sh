#!/usr/bin/env bash
# Starts a throw-away PostgreSQL server on the loopback address for the database tests and prints
# the connection text the tests take from KELVORA_TEST_PG. Idempotent: a running server is reused.
set -euo pipefail
PORT="${KELVORA_PG_PORT:-55432}"
DIR="${KELVORA_PG_DIR:-/tmp/kelvora-test-pg}"
BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -n "$BIN" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
if ! as_pg "$BIN/pg_ctl" -D "$DIR" status >/dev/null 2>&1; then
  rm -rf "$DIR"; mkdir -p "$DIR"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$DIR"
  as_pg "$BIN/initdb" -D "$DIR" -U kelvora --auth=trust -E UTF8 --locale=C.UTF-8 >/dev/null
  as_pg "$BIN/pg_ctl" -D "$DIR" -l "$DIR/server.log" -w \
    -o "-p $PORT -k /tmp -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
    start >/dev/null
fi
echo "Provider=QPSQL;Data Source=127.0.0.1,$PORT;User ID=kelvora;Password=;Initial Catalog=postgres"
