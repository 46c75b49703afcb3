#!/usr/bin/env bash
# The cluster test: a client host, a proxy host (nginx), three server hosts and a database host
# (PostgreSQL), each a network namespace with a mount namespace of its own (overlays over /etc,
# /var, /opt, /root and /run, so what a host installs stays in it), on one bridge in a
# namespace of its own. The hosts are set up by following deploy/README.md's steps as written.
# Then, through nginx over HTTPS: throughput and p99 of events, top-100 and own-rank reads with
# one, two and three server hosts; and a 60 s soak with faults one after another: SIGKILL of a
# server (restarted after 5 s), a restart of PostgreSQL, a server host cut from PostgreSQL for
# 10 s (nftables), 30 ms of delay on a server host's link (vde_switch + wirefilter). Afterwards
# every answered event must be counted exactly once, every total must be the sum of its
# counted events, no 5xx may fall outside the fault windows and no player may have been let
# through past the limit.
#
# Traffic goes only to the 10.77.29.0/24 addresses of these namespaces, which have no route
# anywhere else. Every loop is bounded in count and time; everything started is stopped by its
# PID and every namespace deleted when the script ends.
#   tests/cluster/run.sh BUILD_DIR      (root; skipped with one line where namespaces cannot be made)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
server_bin=$build/server/velorin-server
soak_bin=$build/tests/cluster/velorin-soak

skip() {
  echo "cluster test skipped: $*"
  exit 0
}
[ "$(id -u)" -eq 0 ] || skip "it needs root to make network namespaces"
for tool in ip nft nginx vde_switch wirefilter pg_ctlcluster psql openssl unshare nsenter runuser adduser; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/packages.txt)"
done
[ -x "$server_bin" ] && [ -x "$soak_bin" ] || skip "velorin-server or velorin-soak is not built in $build"
compgen -G "/etc/postgresql/*/main" >/dev/null || skip "Debian's PostgreSQL has no cluster main to start from"
id=$(printf '%04x' $((RANDOM % 65536)))
probe=vk$id-probe
ip netns add "$probe" 2>/dev/null || skip "network namespaces cannot be made here"
ip netns del "$probe"

work=$(mktemp -d /tmp/velorin-cluster.XXXXXX)
chmod 755 "$work"
logs=$work/logs
mkdir -p "$logs"
net=10.77.29
declare -A address=([db]=$net.5 [proxy]=$net.2 [s1]=$net.11 [s2]=$net.12 [s3]=$net.13 [client]=$net.10)
hosts=(db proxy s1 s2 s3 client)
br=vk$id-br
anchors=()

soak_pid=
cleanup() {
  set +e
  [ -n "$soak_pid" ] && kill "$soak_pid" 2>/dev/null
  # Daemons inside the hosts, by the PIDs they left; then the hosts' anchors and namespaces.
  for h in s1 s2 s3; do [ -e "$work/$h.anchor" ] && hrun "$h" systemctl stop velorin-server >/dev/null 2>&1; done
  [ -e "$work/proxy.anchor" ] && hrun proxy nginx -s stop >/dev/null 2>&1
  [ -e "$work/db.anchor" ] && hrun db pg_ctlcluster "$(ls /etc/postgresql | sort -V | tail -1)" main stop -m fast >/dev/null 2>&1
  for f in "$work"/*.pgid; do [ -e "$f" ] && kill -- "-$(cat "$f")" 2>/dev/null; done
  [ -e "$work/vde-switch.pid" ] && kill "$(cat "$work/vde-switch.pid")" 2>/dev/null
  for pid in "${anchors[@]}"; do kill "$pid" 2>/dev/null; done
  for h in "${hosts[@]}"; do ip netns del "vk$id-$h" 2>/dev/null; done
  ip netns del "$br" 2>/dev/null
  if [ "${VELORIN_CLUSTER_KEEP:-}" = 1 ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Runs a command on a host: its network and mount namespaces, the stand-ins first on PATH.
hrun() {
  local h=$1
  shift
  nsenter -t "$(cat "$work/$h.anchor")" -m -n -- env PATH="$here/bin:$PATH" VELORIN_TEST_LOGS="$logs" \
    VELORIN_TEST_HOST="$h" "$@"
}

say() { printf '[%5.1f s] %s\n' "$(($(date +%s%N) / 1000000 - t0))e-3" "$*"; }
t0=$(($(date +%s%N) / 1000000))

# --- the network: one bridge in a namespace of its own, one veth per host ----------------------
ip netns add "$br"
ip -n "$br" link add br0 type bridge
ip -n "$br" link set br0 up
ip -n "$br" link set lo up
for h in "${hosts[@]}"; do
  ns=vk$id-$h
  ip netns add "$ns"
  ip link add eth0 netns "$ns" type veth peer name "h-$h" netns "$br"
  ip -n "$br" link set "h-$h" master br0 up
  ip -n "$ns" addr add "${address[$h]}/24" dev eth0
  ip -n "$ns" link set eth0 up
  ip -n "$ns" link set lo up
  # The host's own view of the file system: what it writes goes to its overlays.
  for d in etc var opt root run; do mkdir -p "$work/fs/$h/$d/up" "$work/fs/$h/$d/work"; done
  ip netns exec "$ns" unshare --mount --propagation private bash -c '
    for d in etc var opt root run; do
      mount -t overlay overlay -o "lowerdir=/$d,upperdir=$1/$d/up,workdir=$1/$d/work" "/$d"
    done
    exec sleep 100000' _ "$work/fs/$h" </dev/null >/dev/null 2>&1 &
  anchors+=($!)
  echo $! >"$work/$h.anchor.tmp"
done
for h in "${hosts[@]}"; do
  pid=$(cat "$work/$h.anchor.tmp")
  for _ in $(seq 100); do
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$(command -v sleep)")" ] && break
    sleep 0.05
  done
  mv "$work/$h.anchor.tmp" "$work/$h.anchor"
done
say "six hosts on one bridge"

# --- following deploy/README.md -----------------------------------------------------------------
# Its blocks marked "cluster-step ROLE", in order; the first ("all") with this network's
# addresses. VELORIN_SOURCE is a checkout with the build where the README expects it.
steps() {
  awk -v role="$1" '
    /^<!-- cluster-step / { take = ($3 == role); next }
    take && /^```sh$/ { inside = 1; next }
    inside && /^```$/ { inside = 0; take = 0; next }
    inside { print }' "$root/deploy/README.md"
}
source_dir=$work/source
mkdir -p "$source_dir/build/dev/server"
ln -s "$root/deploy" "$source_dir/deploy"
ln -s "$server_bin" "$source_dir/build/dev/server/velorin-server"
web=$work/web
mkdir -p "$web"
echo '<!doctype html><title>Velorin</title>' >"$web/index.html"
echo 'console.log(1)' >"$web/velorin.0123abcd.js"
settings=$(steps all | sed -E \
  -e "s|^export DB_ADDRESS=.*|export DB_ADDRESS=${address[db]}|" \
  -e "s|^export SERVER_ADDRESSES=.*|export SERVER_ADDRESSES=\"${address[s1]} ${address[s2]} ${address[s3]}\"|" \
  -e "s|^export SERVER_NET=.*|export SERVER_NET=$net.0/24|" \
  -e "s|^export PROXY_ADDRESS=.*|export PROXY_ADDRESS=${address[proxy]}|" \
  -e "s|^export PUBLIC_NAME=.*|export PUBLIC_NAME=velorin.test|" \
  -e "s|^export VELORIN_SOURCE=.*|export VELORIN_SOURCE=$source_dir|")
[ -n "$(steps database)" ] && [ -n "$(steps server)" ] && [ -n "$(steps proxy)" ] ||
  { echo "deploy/README.md lost its cluster-step blocks"; exit 1; }
follow() {
  local h=$1 role=$2
  shift 2
  printf 'set -euo pipefail\n%s\n%s\n%s\n' "$settings" "$*" "$(steps "$role")" >"$work/$h-$role.sh"
  hrun "$h" bash "$work/$h-$role.sh" >"$logs/$h-$role.log" 2>&1 ||
    { echo "following deploy/README.md ($role) on $h failed:"; tail -20 "$logs/$h-$role.log"; exit 1; }
}
# A clean database host: no lock file of a cluster that may be running outside (removing it
# here only hides it in this host's overlay).
hrun db bash -c 'rm -f /var/lib/postgresql/*/main/postmaster.pid /run/postgresql/.s.PGSQL.*'
follow db database
db_password=$(hrun db cat /root/velorin-db-password)
pg_version=$(ls /etc/postgresql | sort -V | tail -1)
say "database host set up (PostgreSQL $pg_version)"
# The limits every server gets here: events and boards raised so that two hundred players can
# load three servers, sign-ins from the one client address lifted; all still counted and shared.
limits="--rate-limit events=1200/120 --rate-limit boards=2400/240 --rate-limit device-address=1000000/100000"
for h in s1 s2 s3; do
  follow "$h" server "export THIS_ADDRESS=${address[$h]} DB_PASSWORD=$db_password"
  hrun "$h" sed -i "s|^VELORIN_ARGS=.*|& $limits|" /etc/velorin/velorin-server.env
  hrun "$h" systemctl restart velorin-server
done
# All the load comes from one client address: nginx's per-address request rate is lifted.
follow proxy proxy "export VELORIN_WEB=$web"
hrun proxy sed -i 's/rate=50r\/s/rate=100000r\/s/' /etc/nginx/sites-available/velorin
hrun proxy systemctl reload nginx
hrun proxy cat /etc/ssl/velorin/fullchain.pem >"$work/ca.pem"
say "three server hosts and the proxy host set up"
server_args=$(hrun s1 bash -c 'tr "\0" " " < "/proc/$(cat /run/velorin-test/velorin-server.pid)/cmdline"')
case "$server_args" in
  *passfile=*) case "$server_args" in *password*) echo "FAILED: the password is on the command line"; exit 1 ;; esac ;;
  *) echo "FAILED: the server runs without the README's connection string: $server_args"; exit 1 ;;
esac
echo "ok: the server's command line names its password file, not the password"

target=${address[proxy]}:443
health() {
  hrun client "$soak_bin" --target "$target" --ca "$work/ca.pem" --phase top --players 1 \
    --connections 1 --seconds 1 >/dev/null 2>&1
}
for _ in $(seq 100); do health && break; sleep 0.2; done
# Through the proxy: health with the database, the caching of the web build's files, and the
# request id on both access-log lines.
curl_client() { hrun client curl -sS --cacert "$work/ca.pem" --resolve "velorin.test:443:${address[proxy]}" "$@"; }
check() {
  if [ "$2" != "$3" ]; then
    echo "FAILED: $1: got [$2], expected [$3]"
    exit 1
  fi
  echo "ok: $1"
}
check "health through nginx" "$(curl_client https://velorin.test/v1/health)" '{"ok":true,"api":1,"database":true}'
check "a hashed file is cached for a year" \
  "$(curl_client -o /dev/null -D - https://velorin.test/velorin.0123abcd.js | tr -d '\r' | sed -n 's/^[Cc]ache-[Cc]ontrol: //p')" \
  "public, max-age=31536000, immutable"
check "the page is revalidated" \
  "$(curl_client -o /dev/null -D - https://velorin.test/ | tr -d '\r' | sed -n 's/^[Cc]ache-[Cc]ontrol: //p')" "no-cache"
head -c 20000 /dev/zero | tr '\0' a >"$work/big.json"
check "a body over 16 KiB stops at nginx" \
  "$(curl_client -o /dev/null -w '%{http_code}' -H 'Content-Type: application/json' --data-binary "@$work/big.json" https://velorin.test/v1/events)" \
  "413"
curl_client -o /dev/null https://velorin.test/v1/health
rid=$(hrun proxy tail -1 /var/log/nginx/velorin-access.log | sed -n 's/.*rid=\([0-9a-f]*\).*/\1/p')
sleep 0.2
grep -q "request=$rid" "$logs"/s?-velorin-server.log && echo "ok: nginx's request id $rid is on a server's log line" ||
  { echo "FAILED: request id $rid not in any server's log"; exit 1; }

# --- throughput with one, two and three server hosts -----------------------------------------
upstreams() { # the proxy's server list as the README writes it, for these hosts only
  local list="" all=""
  for h in "$@"; do
    list+="server ${address[$h]}:8470 max_fails=3 fail_timeout=2s;"$'\n'
    all+="server ${address[$h]}:8470 max_fails=0;"$'\n'
  done
  hrun proxy bash -c 'printf "%s" "$1" > /etc/nginx/velorin-upstreams.conf &&
    printf "%s" "$2" > /etc/nginx/velorin-all.conf && nginx -s reload' _ "$list" "$all"
  sleep 1
}
table=$work/scaling.txt
for n in 1 2 3; do
  case $n in 1) upstreams s1 ;; 2) upstreams s1 s2 ;; 3) upstreams s1 s2 s3 ;; esac
  for phase in events top rank; do
    line=$(hrun client "$soak_bin" --target "$target" --ca "$work/ca.pem" --phase "$phase" \
      --players 200 --connections 48 --seconds 6 --events-limit 1200/120) ||
      { echo "FAILED: $phase with $n server hosts: $line"; exit 1; }
    echo "$n $line" | tee -a "$table"
  done
done

# --- the soak with faults ---------------------------------------------------------------------
faults=$work/faults.txt
: >"$faults"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
mark() { echo "$1 $2 $(now_ms)" >>"$faults"; }
at() { # waits until second $1 of the soak
  local until=$((soak_start + $1 * 1000))
  while [ "$(now_ms)" -lt "$until" ]; do sleep 0.1; done
}
delay_on() { # host, ms: its veth moves to a bridge of its own, joined to br0 through wirefilter
  local h=$1 ms=$2 dir=$work/vde-$1
  mkdir -p "$dir"
  ip netns exec "$br" vde_switch --daemon --hub --tap "ta-$h" --sock "$dir/sw" --pidfile "$work/vde-switch.pid" \
    </dev/null >"$logs/vde_switch.log" 2>&1
  for _ in $(seq 50); do [ -S "$dir/sw/ctl" ] && break; sleep 0.1; done
  ip netns exec "$br" setsid -f sh -c 'echo $$ > "$1"; sleep 100000 | wirefilter -v "$2/sw:tap://tb-$3" -d "$4"' \
    _ "$work/vde-wire.pgid" "$dir" "$h" "$ms" </dev/null >"$logs/wirefilter.log" 2>&1
  for _ in $(seq 50); do ip -n "$br" link show "tb-$h" >/dev/null 2>&1 && break; sleep 0.1; done
  ip -n "$br" link add "br-$h" type bridge
  ip -n "$br" link set "br-$h" up
  ip -n "$br" link set "ta-$h" master "br-$h" up
  ip -n "$br" link set "tb-$h" master br0 up
  ip -n "$br" link set "h-$h" master "br-$h"
}
delay_off() {
  local h=$1
  ip -n "$br" link set "h-$h" master br0
  kill -- "-$(cat "$work/vde-wire.pgid")" 2>/dev/null || true
  kill "$(cat "$work/vde-switch.pid")" 2>/dev/null || true
  rm -f "$work/vde-wire.pgid" "$work/vde-switch.pid"
  ip -n "$br" link del "br-$h" 2>/dev/null || true
}
# A TCP connect from the proxy host to a server host takes one round trip.
round_trip() {
  hrun proxy curl -s -o /dev/null -w '%{time_connect}' "http://${address[$1]}:8470/v1/health" |
    awk '{ printf "%.1f ms", $1 * 1000 }'
}

soak_seconds=60
soak_start=$(now_ms)
hrun client "$soak_bin" --target "$target" --ca "$work/ca.pem" --phase soak \
  --players 500 --fast 3 --connections 24 --seconds "$soak_seconds" --events-limit 1200/120 \
  --record "$work/record.txt" --acked "$work/acked.tsv" >"$work/soak.txt" 2>&1 &
soak_pid=$!
at 5
mark s1-killed start
kill -KILL "$(hrun s1 cat /run/velorin-test/velorin-server.pid)"
at 10
hrun s1 systemctl start velorin-server
mark s1-killed end
at 18
mark db-restart start
hrun db pg_ctlcluster "$pg_version" main restart -m fast
mark db-restart end
at 28
mark s2-cut start
hrun s2 nft -f - <<EOF
table inet velorin_cut {
  chain out { type filter hook output priority 0; ip daddr ${address[db]} drop; }
  chain in { type filter hook input priority 0; ip saddr ${address[db]} drop; }
}
EOF
at 38
hrun s2 nft delete table inet velorin_cut
mark s2-cut end
at 44
before_rt=$(round_trip s3)
mark s3-delay start
delay_on s3 30
delayed_rt=$(round_trip s3)
at 54
delay_off s3
mark s3-delay end
wait "$soak_pid" && soak_ok=1 || soak_ok=0
soak_pid=
cat "$work/soak.txt"
say "soak done; s3's round trip $before_rt before the delay, $delayed_rt with it"

# --- what the database holds ------------------------------------------------------------------
hrun db runuser -u postgres -- psql -q -d velorin -At -F ' ' -v ON_ERROR_STOP=1 >"$work/db-check.txt" <<EOF
CREATE TEMP TABLE acked(player_id TEXT, event_id TEXT);
\copy acked FROM '$work/acked.tsv'
SELECT (SELECT count(*) FROM acked),
  (SELECT count(*) FROM acked a WHERE NOT EXISTS
     (SELECT 1 FROM events e WHERE e.player_id = a.player_id AND e.event_id = a.event_id)),
  (SELECT count(*) - count(DISTINCT (player_id, event_id)) FROM acked),
  (SELECT count(*) FROM events e WHERE e.received_at >= $soak_start
     AND e.player_id IN (SELECT player_id FROM acked)
     AND NOT EXISTS (SELECT 1 FROM acked a WHERE a.player_id = e.player_id AND a.event_id = e.event_id)),
  (SELECT count(*) FROM scores s WHERE s.board = 'quizRankingsTotal' AND s.score <>
     (SELECT least(2147483647, coalesce(sum(e.total_score), 0)) FROM events e WHERE e.player_id = s.player_id));
EOF
read -r acked missing repeated unanswered wrong_totals <"$work/db-check.txt"

python3 "$here/analyse.py" "$work/record.txt" "$faults" "$table" | tee "$work/analysis.txt"
analysis_ok=${PIPESTATUS[0]}

fail=0
check_zero() {
  if [ "$2" = 0 ]; then echo "ok: $1"; else echo "FAILED: $1 ($2)"; fail=1; fi
}
echo "answered events: $acked"
check_zero "every answered event is counted in the database" "$missing"
check_zero "no event id answered twice as new" "$repeated"
check_zero "no event counted that was never answered (the client resent until it was)" "$unanswered"
check_zero "every total equals the sum of its counted events" "$wrong_totals"
check_zero "the load client's own checks (totals, resends, limits)" "$((1 - soak_ok))"
check_zero "no 5xx outside the fault windows" "$analysis_ok"
[ "$fail" = 0 ] && echo "cluster test passed" || { echo "cluster test FAILED (logs: $logs)"; VELORIN_CLUSTER_KEEP=1; exit 1; }
