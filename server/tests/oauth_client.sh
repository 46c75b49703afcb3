#!/usr/bin/env bash
# Runs the standard OAuth client test (oauth-client/) against a velorin-server of its own on a
# free loopback port. Skipped (77) when its npm packages are not installed: scripts/test runs
# `npm ci` there.
set -euo pipefail
server=$1
here=$(cd "$(dirname "$0")/oauth-client" && pwd)
if [ ! -d "$here/node_modules/openid-client" ] || ! command -v node >/dev/null; then
  echo "openid-client is not installed in $here (npm ci): skipped"
  exit 77
fi
folder=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$folder"
}
trap cleanup EXIT
"$server" --listen 127.0.0.1:0 --port-file "$folder/port" --db "$folder/server.db" --dev-no-rate-limits \
  2>"$folder/log" &
pid=$!
for _ in $(seq 100); do [ -s "$folder/port" ] && break; sleep 0.1; done
[ -s "$folder/port" ] || { cat "$folder/log"; exit 1; }
export VELORIN_SERVER_URL="http://127.0.0.1:$(cat "$folder/port")"
cd "$here"
node --test device_flow.test.js
