#!/usr/bin/env bash
# The game against a real velorin-server on loopback: each case starts the server on a free
# port with a fresh database, runs the headless game with a fresh data folder, stops the server
# by its PID and checks what the server stored with `velorin-server inspect`.
#   online_e2e.sh CASE GAME SERVER WORK_DIR
# Scripts are put together from the parts beside this file (home, login, quiz, ...).
set -euo pipefail
case_name=$1 game=$(realpath "$2") server=$(realpath "$3") work=$(realpath -m "$4")
here=$(cd "$(dirname "$0")" && pwd)
# The source tree's resources, named so that the game needs no particular build folder.
resources=$(realpath "$here/../../../_App/Resources")
rm -rf "$work"
mkdir -p "$work"
server_pid=
port=
data=$work/game
lang=en
name=Ada
cd "$work"
trap 'if [ -n "$server_pid" ]; then kill -9 "$server_pid" 2>/dev/null || true; fi' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# start_server FLAGS...: the first start takes a free port; later ones take the same port again,
# since the social login is remembered for its provider's address, port included.
start_server() {
  rm -f "$work/port"
  "$server" --listen "127.0.0.1:${port:-0}" --port-file "$work/port" --db "$work/server.db" "$@" \
    >>"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 200); do
    [ -s "$work/port" ] && break
    kill -0 "$server_pid" 2>/dev/null || fail "the server did not start: $(cat "$work/server.log")"
    sleep 0.05
  done
  port=$(cat "$work/port")
  [ -n "$port" ] || fail "the server wrote no port"
}
stop_server() {
  kill "$server_pid"
  wait "$server_pid" || true
  server_pid=
}
# script PARTS...: the parts joined into one script, its path printed; @LANG@ in a part (the
# screenshots' names) becomes $lang, @NAME@ (who logs in) $name.
script() {
  local file=$work/$(IFS=-; echo "$*").script
  for part in "$@"; do
    sed "s/@LANG@/$lang/g; s/@NAME@/$name/g" "$here/$part.part" || fail "no part $part"
  done >"$file"
  echo "$file"
}
# play RUN PARTS...: the game runs the joined script against the server on the data folder
# $data; its output and log go to RUN.out and RUN.err, its screenshots into the work folder.
play() {
  local run=$1
  shift
  "$game" --resources "$resources" --headless --seed 7 --data-dir "$data" --backend "http://127.0.0.1:${port:-1}" \
    --script "$(script "$@")" >"$work/$run.out" 2>"$work/$run.err" ||
    fail "run $run: $(tail -5 "$work/$run.err")"
}
inspect() { "$server" inspect "$@" --db "$work/server.db"; }
# count_rows LINES: the records of an inspect listing (its header left out).
count_rows() { tail -n +2 | grep -c . || true; }
no_errors() {
  ! grep -h '\[error\]' "$@" | grep -v 'LOGIN SUCCESS!' || fail "error lines in $*"
}
score_of() { sed -n 's/^Score: \([0-9]*\)$/\1/p' "$work/$1.out" | tail -1; }

case "$case_name" in
anonymous_once)
  # The first run signs the device in; the second reuses that sign-in.
  start_server
  play first en home idle
  play second en home idle
  stop_server
  grep -q 'Device Authentication Successful' "$work/first.err" || fail "the first run did not sign in"
  grep -q 'Already authenticated as userId' "$work/second.err" || fail "the second run signed in again"
  grep -q '"authToken":"<redacted>"' "$work/first.err" || fail "the answer was not logged redacted"
  players=$(inspect players)
  [ "$(count_rows <<<"$players")" = 1 ] || fail "expected one player: $players"
  grep -q $'\tAnonymous\t' <<<"$players" || fail "the player is not Anonymous: $players"
  no_errors "$work"/*.err
  ;;
social_login)
  # Logging in links the social identity to the device's own account and takes its name.
  start_server --dev-auto-approve Ada
  play first en home idle
  play login en home login idle
  stop_server
  players=$(inspect players)
  [ "$(count_rows <<<"$players")" = 1 ] || fail "expected one player: $players"
  grep -q $'\tAda\tFB:' <<<"$players" || fail "the player is not Ada with an FB id: $players"
  ;;
quiz_scores)
  # A logged-in player's quiz reaches the category board and the total, once.
  start_server --dev-auto-approve Ada
  play login en home login idle
  play quiz en home quiz brag idle
  stop_server
  score=$(score_of quiz)
  [ -n "$score" ] || fail "no score printed"
  inspect board CategoryLeaderboard.category.Thorax | grep -q $'\t'"$score"'$' ||
    fail "the Thorax board lacks $score: $(inspect board CategoryLeaderboard.category.Thorax)"
  inspect board quizRankingsTotal | grep -q $'\t'"$score"'$' ||
    fail "the total lacks $score: $(inspect board quizRankingsTotal)"
  [ "$(inspect events | count_rows)" = 1 ] || fail "expected one event: $(inspect events)"
  ;;
second_device)
  # The same social login on a second device joins the first device's account: its quiz counts
  # for Ada too, and the total holds both.
  start_server --dev-auto-approve Ada
  play first en home login quiz idle
  data=$work/second play second en home login quiz idle
  stop_server
  first=$(score_of first)
  second=$(score_of second)
  [ "$(inspect events | count_rows)" = 2 ] || fail "expected two events: $(inspect events)"
  inspect board quizRankingsTotal | grep -q $'\tAda\t'"$((first + second))"'$' ||
    fail "Ada's total is not $((first + second)): $(inspect board quizRankingsTotal)"
  ;;
switch_player)
  # Ada logs in and plays, then logs out; Bob logs in on the same device and plays. Each score
  # counts for the player who earned it, Ada's account is never changed by Bob's play, and home
  # and the brag card show Bob.
  start_server --dev-auto-approve Ada
  play ada en home login quiz idle
  play logout en home logout idle
  # After the logout the device plays as a new anonymous player, not on Ada's account.
  players=$(inspect players)
  [ "$(count_rows <<<"$players")" = 2 ] || fail "expected Ada and a new anonymous player: $players"
  tail -n +2 <<<"$players" | awk -F'\t' '$3 !~ /^FB:/' | grep -q . || fail "no anonymous player after the logout: $players"
  stop_server
  start_server --dev-auto-approve Bob
  name=Bob play bob en home login quiz brag-again idle
  stop_server
  ada=$(score_of ada)
  bob=$(score_of bob)
  [ -n "$ada" ] && [ -n "$bob" ] || fail "no scores printed"
  players=$(inspect players)
  [ "$(count_rows <<<"$players")" = 2 ] || fail "expected two players: $players"
  ada_id=$(awk -F'\t' '$2 == "Ada" && $3 ~ /^FB:/ {print $1}' <<<"$players")
  bob_id=$(awk -F'\t' '$2 == "Bob" && $3 ~ /^FB:/ {print $1}' <<<"$players")
  [ -n "$ada_id" ] && [ -n "$bob_id" ] || fail "Ada and Bob are not two players with FB ids: $players"
  events=$(inspect events)
  [ "$(count_rows <<<"$events")" = 2 ] || fail "expected two events: $events"
  grep -q "^$ada_id"$'\t.*\t'"$ada"'$' <<<"$events" || fail "Ada's score is not on Ada: $events"
  grep -q "^$bob_id"$'\t.*\t'"$bob"'$' <<<"$events" || fail "Bob's score is not on Bob: $events"
  total=$(inspect board quizRankingsTotal)
  grep -q $'\tAda\t'"$ada"'$' <<<"$total" || fail "Ada's total is not $ada: $total"
  grep -q $'\tBob\t'"$bob"'$' <<<"$total" || fail "Bob's total is not $bob: $total"
  # The quiz logs errors of its own (a draw that needs another question); the network adds none.
  ! grep -h '\[error\]' "$work"/*.err | grep -v -e 'LOGIN SUCCESS!' -e GetNewQuestion || fail "error lines"
  ;;
killed_offline)
  # The quiz ends while the server is down and the game is killed at once; the next run, with
  # the server up, delivers the score exactly once.
  start_server --dev-auto-approve Ada
  play login en home login idle
  stop_server
  : >"$work/quiz.out"
  "$game" --resources "$resources" --headless --seed 7 --data-dir "$work/game" --backend "http://127.0.0.1:$port" \
    --script "$(script en home quiz hang)" >"$work/quiz.out" 2>"$work/quiz.err" &
  game_pid=$!
  for _ in $(seq 600); do
    grep -q '^Score: ' "$work/quiz.out" && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(tail -5 "$work/quiz.err")"
    sleep 0.1
  done
  grep -q '^Score: ' "$work/quiz.out" || fail "the quiz did not end"
  kill -9 "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  score=$(score_of quiz)
  start_server --dev-auto-approve Ada
  play resend en home idle
  play again en home idle
  stop_server
  [ "$(inspect events | count_rows)" = 1 ] || fail "expected one event: $(inspect events)"
  inspect board quizRankingsTotal | grep -q $'\t'"$score"'$' ||
    fail "the total is not $score: $(inspect board quizRankingsTotal)"
  ;;
server_down)
  # Logged in once with the server up; then the server is down: the kept name and picture show,
  # the leaderboard says it is offline and the brag card names the player.
  start_server --dev-auto-approve Ada
  play login en home login idle
  stop_server
  # The same device in two more languages, each from the state the login left.
  cp -r "$work/game" "$work/game-ar"
  cp -r "$work/game" "$work/game-zh"
  play down en home down-look down
  grep -q 'The leaderboard is offline' "$work/down.out" ||
    fail "the leaderboard did not say it is offline: $(tail -3 "$work/down.out")"
  lang=ar data=$work/game-ar play down-ar ar home down-look down
  lang=zh data=$work/game-zh play down-zh zh home down-look down
  # The Arabic brag card reads from the right: the score first, then "correct!"; the word
  # "quiz" first, then the category (each line as drawn, left to right).
  tail -2 "$work/down-ar.out" | head -1 | grep -Eq '^!.* [0-9]+%$' ||
    fail "the Arabic score line does not read from the right: $(tail -2 "$work/down-ar.out")"
  tail -1 "$work/down-ar.out" | grep -q ' ﺭﺎﺒﺘﺧﺍ$' ||
    fail "the Arabic category line does not read from the right: $(tail -1 "$work/down-ar.out")"
  [ "$(grep -c 'GOT RESPONSE\|could not be fetched' "$work/down.err" || true)" -le 1 ] ||
    fail "more than one picture line: $(grep 'picture' "$work/down.err" | head -5)"
  ;;
not_logged_in)
  # Without a social login the quiz sends nothing.
  start_server
  play quiz en home quiz idle
  stop_server
  [ "$(inspect events | count_rows)" = 0 ] || fail "events were sent: $(inspect events)"
  [ "$(inspect board quizRankingsTotal | count_rows)" = 0 ] || fail "the total has lines"
  ;;
unreachable)
  # No server at all: no error line, and the screens look as they do offline.
  port=1
  play online en home leaderboard offline-look quiz idle
  "$game" --resources "$resources" --headless --seed 7 --data-dir "$work/offline" --offline \
    --script "$(script en home leaderboard offline-look quiz)" >"$work/offline.out" 2>"$work/offline.err" || fail "offline run"
  # The quiz logs its own errors (a draw that needs another question); the network adds none.
  diff <(grep '\[error\]' "$work/online.err" | sort) <(grep '\[error\]' "$work/offline.err" | sort) >&2 ||
    fail "the unreachable server added error lines"
  [ "$(score_of online)" = "$(score_of offline)" ] || fail "the runs differ"
  ;;
leaderboard)
  # 120 seeded players, one who never logged in at the top, and two real players who are
  # friends: the global list leaves the anonymous line out (its ranks skip it), the friends
  # list holds the two.
  "$server" seed --players 120 --db "$work/server.db" >/dev/null
  start_server --dev-auto-approve Bob
  node "$here/anonymous_score.mjs" "http://127.0.0.1:$port" 3000
  name=Bob data=$work/bob play bob en home login quiz idle
  stop_server
  start_server --dev-auto-approve Ada
  play ada en home login quiz idle
  stop_server
  "$server" provider befriend Ada Bob --db "$work/server.db" >/dev/null
  start_server
  lang=en play board-en en home leaderboard checks shots
  lang=ar play board-ar ar home leaderboard checks shots
  lang=zh play board-zh zh home leaderboard checks shots
  # The pictures are kept on the device: a later run shows the board without asking again.
  play board-again en home leaderboard checks
  [ "$(grep -c 'GOT RESPONSE FOR PROFILE IMAGE' "$work/board-again.err" || true)" = 0 ] ||
    fail "the kept pictures were asked for again"
  [ -n "$(ls "$data/pictures" 2>/dev/null)" ] || fail "no pictures kept in $data/pictures"
  stop_server
  [ "$(inspect board quizRankingsTotal | count_rows)" = 123 ] || fail "the total should have 123 lines"
  # The login panel, for a player who has not logged in yet, in both languages.
  start_server --dev-auto-approve Carol
  lang=en data=$work/carol play panel-en en home panel
  stop_server
  start_server --dev-auto-approve Dina
  lang=ar data=$work/dina play panel-ar ar home panel
  stop_server
  start_server --dev-auto-approve Erin
  lang=zh data=$work/erin play panel-zh zh home panel
  stop_server
  ;;
*)
  fail "no case $case_name"
  ;;
esac
echo "PASS: $case_name"
