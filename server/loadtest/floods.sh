#!/usr/bin/env bash
# Runs every flood of velorin-flood against a fresh velorin-server each, and the SIGTERM stop
# with slow clients connected. By hand, for the figures in server/README.md:
#   server/loadtest/floods.sh build/dev/server/velorin-server build/dev/server/velorin-flood
set -euo pipefail
server=$1
flood=$2
folder=$(mktemp -d)
pid=
hang=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  [ -n "$hang" ] && kill "$hang" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT
start() {
  rm -f "$folder/port" "$folder"/server.db*
  "$server" --listen 127.0.0.1:0 --port-file "$folder/port" --db "$folder/server.db" --dev-no-rate-limits "$@" \
    2>/dev/null &
  pid=$!
  for _ in $(seq 100); do [ -s "$folder/port" ] && break; sleep 0.1; done
}
stop() { kill -9 "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; pid=; }

# A provider that takes connections and never answers.
python3 -c 'import socket,time
s=socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1); s.bind(("127.0.0.1",0)); s.listen(512)
open("'"$folder"'/hang","w").write(str(s.getsockname()[1])); held=[]
while True: held.append(s.accept()[0])' &
hang=$!
for _ in $(seq 50); do [ -s "$folder/hang" ] && break; sleep 0.1; done

floods=${3:-chunked gzip headers slow refusals social burst}
for name in $floods; do
  if [ "$name" = social ]; then
    start --provider-userinfo "http://127.0.0.1:$(cat "$folder/hang")/me"
  else
    start
  fi
  "$flood" --port "$(cat "$folder/port")" --server-pid "$pid" --flood "$name"
  stop
done

# SIGTERM with 64 slow clients connected.
[ -z "${3:-}" ] || exit 0
start
sleep 0.5
port=$(cat "$folder/port")
python3 -c 'import socket,time
c=[socket.create_connection(("127.0.0.1",'"$port"')) for _ in range(64)]
[x.send(b"G") for x in c]; time.sleep(60)' &
slow=$!
sleep 1
begin=$(date +%s.%N)
kill -TERM "$pid"
wait "$pid" 2>/dev/null || true
end=$(date +%s.%N)
pid=
kill "$slow" 2>/dev/null || true
echo "sigterm with 64 slow clients: stopped in $(echo "$end - $begin" | bc) s"
