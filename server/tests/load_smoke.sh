#!/usr/bin/env bash
# A short load run that checks the answers, not the speed: 10,000 seeded players, a server on
# a free loopback port, two seconds of each phase. Usage: load_smoke.sh SERVER LOADTEST
set -euo pipefail
server=$1
loadtest=$2
folder=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT
"$server" seed --players 10000 --db "$folder/smoke.db"
"$server" --listen 127.0.0.1:0 --port-file "$folder/port" --db "$folder/smoke.db" --dev-no-rate-limits \
  2>"$folder/server.log" &
pid=$!
for _ in $(seq 100); do [ -s "$folder/port" ] && break; sleep 0.1; done
[ -s "$folder/port" ] || { echo "the server did not start"; cat "$folder/server.log"; exit 1; }
"$loadtest" --target "127.0.0.1:$(cat "$folder/port")" --players 10000 --connections 16 --seconds 2 \
  --server-pid "$pid"
kill -TERM "$pid"
wait "$pid"
pid=
