#!/usr/bin/env bash
# PostgreSQL restarted under a running velorin-server: how long until requests are served
# again, and what they were answered meanwhile. By hand, against a throwaway cluster:
#   server/loadtest/pg_restart.sh SERVER 'host=... port=... user=postgres' PGBIN PGDATA
set -euo pipefail
server=$1
connection=$2
pgbin=$3
pgdata=$4
folder=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; rm -rf "$folder"; }
trap cleanup EXIT
db="velorin_restart_$$"
runuser -u postgres -- "$pgbin/psql" -q "$connection dbname=postgres" -c "CREATE DATABASE $db"
"$server" --listen 127.0.0.1:0 --port-file "$folder/port" --postgres "$connection dbname=$db" --dev-no-rate-limits \
  2>/dev/null &
pid=$!
for _ in $(seq 100); do [ -s "$folder/port" ] && break; sleep 0.1; done
python3 - "$(cat "$folder/port")" "$pgbin" "$pgdata" <<'PY'
import http.client, json, subprocess, sys, time, collections
port, pgbin, pgdata = int(sys.argv[1]), sys.argv[2], sys.argv[3]
def call(method, path, body=None, token=None):
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    headers = {"Content-Type": "application/json"}
    if token: headers["Authorization"] = "Bearer " + token
    c.request(method, path, body, headers)
    r = c.getresponse(); data = r.read(); c.close()
    return r.status, r.getheader("Retry-After"), data
s, _, data = call("POST", "/v1/auth/device", json.dumps({"deviceId": "00000000-0000-4000-8000-000000000001",
    "deviceSecret": "A" * 43, "displayName": "Anonymous"}))
token = json.loads(data)["authToken"]
restart = subprocess.Popen(["runuser", "-u", "postgres", "--", pgbin + "/pg_ctl", "-D", pgdata, "-m", "fast", "-w",
                            "restart"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
start = time.time(); up_at = None; statuses = collections.Counter(); retry = set(); first_ok = None
while time.time() - start < 30:
    s, ra, _ = call("GET", "/v1/account", token=token)
    statuses[s] += 1
    if ra: retry.add(ra)
    if restart.poll() is not None and up_at is None: up_at = time.time()
    if up_at is not None and s == 200:
        first_ok = time.time(); break
    time.sleep(0.02)
restart.wait()
# Three more seconds of requests, several at once, so every pooled connection is used.
import threading
later = collections.Counter()
def hammer():
    end = time.time() + 3
    while time.time() < end:
        later[call("GET", "/v1/account", token=token)[0]] += 1
threads = [threading.Thread(target=hammer) for _ in range(16)]
[t.start() for t in threads]; [t.join() for t in threads]
print("in the 3 s after: %s" % dict(later))
if first_ok:
    print("postgres restart: pg_ctl took %.2f s; served again %.3f s after the database was back; answers meanwhile %s, Retry-After %s"
          % (up_at - start, first_ok - up_at, dict(statuses), sorted(retry)))
else:
    print("postgres restart: not served again within 30 s; answers %s" % dict(statuses))
PY
