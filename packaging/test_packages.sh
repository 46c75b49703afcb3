#!/bin/bash
# Builds the Debian packages of a build folder, puts their files into a scratch root as dpkg
# unpacks them, checks what they hold and that every package they depend on is installed here,
# then starts each program once from the scratch root: the game runs a script headless and finds
# its content beside its bin folder; the server answers its health route and stops on SIGTERM.
#   test_packages.sh BUILD_DIR SPLASH_SCRIPT
set -euo pipefail
build=$(realpath "$1") script=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/velorin-packages.XXXXXX")
server_pid=
cleanup() {
  if [[ -n $server_pid ]]; then kill "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
cd "$work"

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >cpack.log 2>&1; then
  cat cpack.log >&2
  fail "cpack did not make the packages"
fi
game_deb=$(ls out/velorin_*.deb) server_deb=$(ls out/velorin-server_*.deb)
root=$work/root
for deb in "$game_deb" "$server_deb"; do
  echo "package: $(basename "$deb"): $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version)," \
    "$(dpkg-deb -c "$deb" | grep -vc '/$') files"
  dpkg-deb -x "$deb" "$root"
  # Each dependency (its first alternative) must be a Debian package installed on this machine.
  IFS=',' read -ra depends <<<"$(dpkg-deb -f "$deb" Depends)"
  for depend in "${depends[@]}"; do
    name=$(sed -E 's/\|.*//; s/\(.*\)//; s/[[:space:]]//g' <<<"$depend")
    [[ -z $name ]] && continue
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' ||
      fail "$(basename "$deb") depends on $name, which is not installed"
  done
done

for file in usr/bin/velorin usr/share/velorin/Resources/QuizData-en.txt \
  usr/share/applications/org.velorin.Velorin.desktop usr/share/metainfo/org.velorin.Velorin.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/org.velorin.Velorin.svg \
  usr/share/icons/hicolor/256x256/apps/org.velorin.Velorin.png \
  usr/bin/velorin-server usr/lib/systemd/system/velorin-server.service; do
  [[ -e $root/$file ]] || fail "the packages hold no /$file"
done
grep -qx 'ExecStart=/usr/bin/velorin-server .*' "$root/usr/lib/systemd/system/velorin-server.service" ||
  fail "the unit does not start /usr/bin/velorin-server"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.velorin.Velorin.metainfo.xml" >appstream.log 2>&1 ||
    { cat appstream.log >&2; fail "the AppStream metadata does not validate"; }
fi

# The game, from a folder with no _App in it or above it: only the installed content can serve.
mkdir -p "$work/run" && cd "$work/run"
if ! "$root/usr/bin/velorin" --headless --offline --data-dir "$work/data" --script "$script" >game.log 2>&1; then
  cat game.log >&2
  fail "the installed game did not run its script"
fi
echo "game: /usr/bin/velorin ran $(basename "$script") from the scratch root"

"$root/usr/bin/velorin-server" --listen 127.0.0.1:0 --db "$work/server.db" --port-file "$work/port" \
  >server.log 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  [[ -s $work/port ]] && break
  kill -0 "$server_pid" 2>/dev/null || { cat server.log >&2; fail "the installed server ended at its start"; }
  sleep 0.1
done
[[ -s $work/port ]] || fail "the installed server wrote no port"
port=$(cat "$work/port")
health=$(curl -sS --max-time 5 "http://127.0.0.1:$port/v1/health") || fail "no answer from the server's health route"
[[ $health == *'"ok":true'* ]] || fail "the server's health route answered $health"
kill -TERM "$server_pid"
status=0
wait "$server_pid" || status=$?
server_pid=
[[ $status == 0 ]] || { cat server.log >&2; fail "the server ended with status $status on SIGTERM"; }
echo "server: /usr/bin/velorin-server answered $health on port $port and stopped on SIGTERM"
