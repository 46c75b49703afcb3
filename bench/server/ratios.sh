#!/usr/bin/env bash
# The server's figures, each beside its reference measured in the same run, on loopback only:
#   top      top-100 of the total board            / the ceiling: a bare cpp-httplib server
#                                                    answering a saved top-100 body, same core
#                                                    (measured before and after top and rank)
#   rank     own rank, nothing else arriving        / the ceiling
#   mixed    own rank while score events arrive     / rank alone
#   events   score events a second, and the events one commit (one sync) serves at 4 and at 64
#            connections sending
#   open     start to listening on the seeded file  / start on an empty file; and after a kill -9
#   pg-rank  own rank on PostgreSQL (--postgres)    / the ceiling; p99 beside it
#   pg-top   top-100 on PostgreSQL                  / the ceiling
#   pg-around the lines around a player's own on PostgreSQL (count=5) / the ceiling; p99 beside it
# By hand, never from scripts/test; every phase is bounded by --seconds, the seeds are kept in
# --cache and copied for each run, so the events sent never grow them:
#   bench/server/ratios.sh build/dev [--players "10000 100000 1000000"] [--seconds 5]
#       [--cache DIR] [--postgres "host=... port=... user=postgres dbname=postgres"]
#       [--server BIN] [--core N] [--client-cores A-B] [--event-rate R]
# --server names another velorin-server binary to measure (an older build, for the figures
# before a change); the load client and the ceiling come from the build folder. --event-rate
# holds the events of the mixed phase at R a second, so two servers face the same event load.
set -euo pipefail
build=${1:?usage: bench/server/ratios.sh BUILD_DIR [options]}
shift
players="10000 100000 1000000"
seconds=5
cache=${TMPDIR:-/tmp}/velorin-bench-server
postgres=
server=$build/server/velorin-server
core=2
client_cores=4-11
event_rate=()
while [ $# -gt 0 ]; do
  case $1 in
    --players) players=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --cache) cache=$2; shift 2 ;;
    --postgres) postgres=$2; shift 2 ;;
    --server) server=$2; shift 2 ;;
    --core) core=$2; shift 2 ;;
    --client-cores) client_cores=$2; shift 2 ;;
    --event-rate) event_rate=(--event-rate "$2"); shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
seeder=$build/server/velorin-server
load=$build/server/velorin-loadtest
ceiling=$build/server/velorin-ceiling
mkdir -p "$cache"
work=$(mktemp -d)
pid=
main=$BASHPID
cleanup() {
  # Command substitutions run this too on their way out; only the script itself cleans up.
  [ "$BASHPID" = "$main" ] || return 0
  if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { date +%s%3N; }
# Starts the server pinned to the measured core; sets pid, and started_ms to the milliseconds it took
# to listen.
start() {
  rm -f "$work/port"
  local begin
  begin=$(now_ms)
  taskset -c "$core" "$server" --listen 127.0.0.1:0 --port-file "$work/port" --dev-no-rate-limits "$@" \
    2>>"$work/server.log" &
  pid=$!
  for _ in $(seq 1200); do [ -s "$work/port" ] && break; sleep 0.01; done
  [ -s "$work/port" ] || { echo "the server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
  started_ms=$(($(now_ms) - begin))
}
stop() {
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}
crash() {
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}
# Runs the load client; prints its output and keeps it for rate/p99.
drive() {
  taskset -c "$client_cores" "$load" --target "127.0.0.1:$(cat "$work/port")" --seconds "$seconds" "$@" \
    | tee -a "$work/load.log"
}
rate() { awk -v p="$1" '$1 == p { sub("/s", "", $4); print $4; exit }' <<<"$2"; }
p99() { awk -v p="$1" '$1 == p { print $9; exit }' <<<"$2"; }
failures() { awk -v p="$1" '$1 == p { print $NF; exit }' <<<"$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
groups() {
  awk '/score events committed in/ { e = $2; g = $7 } END { if (g > 0) printf "%.1f", e / g; else print "-" }' \
    "$work/server.log"
}
measure_ceiling() {
  rm -f "$work/ceiling-port"
  taskset -c "$core" "$ceiling" --body "$work/top.json" --port-file "$work/ceiling-port" --seconds 120 &
  local cpid=$!
  for _ in $(seq 500); do [ -s "$work/ceiling-port" ] && break; sleep 0.01; done
  local out
  out=$(taskset -c "$client_cores" "$load" --target "127.0.0.1:$(cat "$work/ceiling-port")" --players 1 \
    --seconds "$seconds" --phase ceiling)
  kill "$cpid" 2>/dev/null || true
  wait "$cpid" 2>/dev/null || true
  rate ceiling "$out"
}

summary=()
for n in $players; do
  seed=$cache/s$n.db
  if [ ! -s "$seed" ]; then
    echo "seeding $n players into $seed"
    "$seeder" seed --players "$n" --db "$seed" >/dev/null
  fi
  rm -f "$work"/empty.db* "$work"/w.db*
  start --db "$work/empty.db"; open_empty=$started_ms; stop
  cp "$seed" "$work/w.db"
  start --db "$work/w.db"; open_seeded=$started_ms
  drive --players "$n" --phase top --save-top "$work/top.json" >/dev/null
  # The ceiling before and after the phases it is the reference of, averaged: a shared machine's
  # load drifts within a run.
  ceil_before=$(measure_ceiling)
  top=$(drive --players "$n" --phase top)
  rank=$(drive --players "$n" --phase rank)
  ceil_after=$(measure_ceiling)
  ceil=$(awk -v a="$ceil_before" -v b="$ceil_after" 'BEGIN { printf "%.0f", (a + b) / 2 }')
  mixed=$(drive --players "$n" --phase mixed --event-connections 16 "${event_rate[@]}")
  crash
  start --db "$work/w.db"; open_crashed=$started_ms; stop
  : >"$work/server.log"
  start --db "$work/w.db"
  drive --players "$n" --phase events --connections 4 >/dev/null; stop
  g4=$(groups); : >"$work/server.log"
  start --db "$work/w.db"
  events=$(drive --players "$n" --phase events --connections 64); stop
  g64=$(groups); : >"$work/server.log"
  line=$(printf '%-8s ceiling %6.0f/s (%s, %s) | top %6.0f/s = %s | rank %6.0f/s = %s | mixed-rank %6.0f/s = %s of rank (events meanwhile %5.0f/s) | events %5.0f/s, %s/%s events a commit at 4/64 | open %s ms (empty %s ms, after kill -9 %s ms)' \
    "$n" "$ceil" "$ceil_before" "$ceil_after" "$(rate top "$top")" "$(ratio "$(rate top "$top")" "$ceil")" \
    "$(rate rank "$rank")" "$(ratio "$(rate rank "$rank")" "$ceil")" \
    "$(rate mixed-rank "$mixed")" "$(ratio "$(rate mixed-rank "$mixed")" "$(rate rank "$rank")")" \
    "$(rate mixed-events "$mixed")" \
    "$(rate events "$events")" "$g4" "$g64" "$open_seeded" "$open_empty" "$open_crashed")
  if [ -n "$postgres" ]; then
    db=velorin_bench_$n
    psql "$postgres" -qc "DROP DATABASE IF EXISTS $db WITH (FORCE)" -c "CREATE DATABASE $db" >/dev/null
    uri="$postgres dbname=$db"
    # The players who sign in are seeded by the tool; the rest of the board in one statement.
    "$server" seed --players 256 --postgres "$uri" >/dev/null
    psql "$uri" -q -v ON_ERROR_STOP=1 -c "INSERT INTO players(id, display_name, created_at)
        SELECT 'b' || g, 'Bulk ' || g, 0 FROM generate_series(257, $n) g" \
      -c "INSERT INTO scores(board, player_id, score, updated_at)
        SELECT 'quizRankingsTotal', 'b' || g, (g::bigint * 7919) % 3001, 1000 + g FROM generate_series(257, $n) g" \
      -c "ANALYZE" >/dev/null
    start --postgres "$uri"
    pg=$(drive --players 256 --phase rank)
    pgtop=$(drive --players 256 --phase top)
    # An older server's around-me may time out at a large board; its failures are counted, not fatal.
    pgaround=$(drive --players 256 --phase around || true)
    stop
    line+=$(printf ' | pg-rank %6.0f/s = %s, p99 %s ms | pg-top %6.0f/s = %s' "$(rate rank "$pg")" \
      "$(ratio "$(rate rank "$pg")" "$ceil")" "$(p99 rank "$pg")" "$(rate top "$pgtop")" \
      "$(ratio "$(rate top "$pgtop")" "$ceil")")
    line+=$(printf ' | pg-around %6.0f/s = %s, p99 %s ms, %s failed' "$(rate around "$pgaround")" \
      "$(ratio "$(rate around "$pgaround")" "$ceil")" "$(p99 around "$pgaround")" \
      "$(failures around "$pgaround")")
    psql "$postgres" -qc "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null
  fi
  summary+=("$line")
  rm -f "$work"/w.db*
done
echo
printf '%s\n' "${summary[@]}"
