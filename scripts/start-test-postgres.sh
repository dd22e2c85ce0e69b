#!/usr/bin/env bash
# Starts a throw-away PostgreSQL server on the loopback address for the database tests and prints
# the connection text the tests take from KELVORA_TEST_PG. Idempotent: a running server is reused.
# Nothing on it outlives a test run: it never syncs to the disk, keeps its folder in memory where the
# machine has room there, and does no background vacuuming of the test databases that come and go.
# Its buffers hold a load of a few hundred thousand rows with the table's indexes, and its WAL the
# same load, so that such a load neither writes out buffers itself nor waits for a checkpoint
# midway (as an office's server is set up for loads: see the README). Its databases compare texts
# byte by byte (LC_COLLATE C): for UTF-8 the same order as C.UTF-8's, without a call of the C
# library's collation for every key an index insert compares; upper, lower and the letter classes
# still follow C.UTF-8. The program orders its texts by its own keys under "C" either way.
# It takes as many sessions as a full test run holds at once, with room for four test programs per
# core, 32 at most (scripts/test.sh runs three for two cores; a run by hand may take more), and a
# program holds up to a dozen sessions (its own databases' keepers, the administrator's session,
# two workstations' connections and their online-sales databases).
set -euo pipefail
PORT="${KELVORA_PG_PORT:-55432}"
PROGRAMS=$(( $(nproc) * 4 ))
[ "$PROGRAMS" -le 32 ] || PROGRAMS=32
SESSIONS=$(( PROGRAMS * 12 ))
[ "$SESSIONS" -ge 200 ] || SESSIONS=200
in_memory() {
  [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] &&
    [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -ge $((4 * 1024 * 1024)) ]
}
if [ -z "${KELVORA_PG_DIR:-}" ] && in_memory; then DIR=/dev/shm/kelvora-test-pg; else DIR="${KELVORA_PG_DIR:-/tmp/kelvora-test-pg}"; fi
BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -n "$BIN" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
# a server already answering on the port is reused, wherever its folder is
if ! "$BIN/pg_isready" -q -h 127.0.0.1 -p "$PORT" && ! as_pg "$BIN/pg_ctl" -D "$DIR" status >/dev/null 2>&1; then
  rm -rf "$DIR"; mkdir -p "$DIR"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$DIR"
  as_pg "$BIN/initdb" -D "$DIR" -U kelvora --auth=trust -E UTF8 --locale=C.UTF-8 --lc-collate=C >/dev/null
  SETTINGS="-c shared_buffers=256MB -c max_connections=$SESSIONS"
  # KELVORA_PG_HUGE_PAGES=1 (CI's throw-away machine) sets aside huge pages for the server's shared
  # memory: each of a run's thousands of sessions then maps it in a few large pages instead of
  # faulting its 4 KiB pages in one by one and unmapping them as it ends (forks, page faults and exits
  # took about a third of the server's CPU time; with huge pages the server took about a seventh less
  # over a whole run). The pages stay set aside until the machine restarts; where none can be set
  # aside, the server takes ordinary ones.
  if [ -n "${KELVORA_PG_HUGE_PAGES:-}" ]; then
    want=$(as_pg "$BIN/postgres" -D "$DIR" -C shared_memory_size_in_huge_pages $SETTINGS 2>/dev/null || echo 0)
    have=$(cat /proc/sys/vm/nr_hugepages 2>/dev/null || echo 0)
    SUDO=(); [ "$(id -u)" -eq 0 ] || SUDO=(sudo -n)
    if [ "${want:-0}" -gt 0 ] && [ "$have" -lt "$want" ]; then
      "${SUDO[@]}" sysctl -qw vm.nr_hugepages="$want" >/dev/null 2>&1 || true
    fi
  fi
  as_pg "$BIN/pg_ctl" -D "$DIR" -l "$DIR/server.log" -w \
    -o "-p $PORT -k /tmp -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c autovacuum=off -c max_wal_size=512MB -c huge_pages=try $SETTINGS" \
    start >/dev/null
fi
echo "Provider=QPSQL;Data Source=127.0.0.1,$PORT;User ID=kelvora;Password=;Initial Catalog=postgres"
