#!/bin/bash
# Start to the home screen, headless on SDL's dummy video driver, against the floor measured in
# the same run: the game (shipped pack, then the pack repeated 100 times) beside bare_sdl (SDL
# alone) and read_file (a plain read of the big pack). Each run is a fresh process; runs of the
# game and of its yardstick alternate, so drift of the machine falls on both.
# Usage: bench/startup_home.sh [BUILD_DIR] [RUNS]   (default build/release, 11 runs)
# Prints the median wall time and peak resident memory (/usr/bin/time) and the ratios.
set -eu
build=${1:-build/release}
runs=${2:-11}
game=$build/src/app/velorin
bare=$build/bench/bare_sdl
reader=$build/bench/read_file
resources=${VELORIN_RESOURCES:-_App/Resources}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

mkdir "$work/data"
printf 'pref set LanguageTag "en"\nquit\n' >"$work/first.script"
printf 'wait-until 10 **/Home/Title active true\nquit\n' >"$work/home.script"
"$game" --headless --offline --data-dir "$work/data" --script "$work/first.script" >/dev/null 2>&1

# The big pack: every category's questions repeated 100 times, the rest as shipped.
cp -r "$resources" "$work/big"
jq --indent 4 '.categories |= map(.questions = [range(100) as $i | .questions[]])' \
  "$resources/QuizData-en.txt" >"$work/big/QuizData-en.txt"
big_bytes=$(stat -c %s "$work/big/QuizData-en.txt")

# One run: "SECONDS KILOBYTES" of the command.
measure() {
  local t0=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$work/t" "$@" >/dev/null 2>&1
  echo "$(echo "$EPOCHREALTIME - $t0" | bc) $(cat "$work/t")"
}
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
home() { measure "$game" --headless --offline --data-dir "$work/data" --resources "$1" --script "$work/home.script"; }

: >"$work/one" ; : >"$work/hundred" ; : >"$work/bare" ; : >"$work/read"
for ((i = 0; i < runs; i++)); do
  home "$resources" >>"$work/one"
  measure "$bare" >>"$work/bare"
  home "$work/big" >>"$work/hundred"
  measure "$reader" "$work/big/QuizData-en.txt" >>"$work/read"
done
col() { awk "{print \$$2}" "$work/$1" | median; }
one_s=$(col one 1) one_kb=$(col one 2) hundred_s=$(col hundred 1) hundred_kb=$(col hundred 2)
bare_s=$(col bare 1) bare_kb=$(col bare 2) read_s=$(col read 1)
echo "medians of $runs runs (wall seconds, peak kB):"
echo "  bare SDL program        $bare_s s  $bare_kb kB"
echo "  game to home, 1x pack   $one_s s  $one_kb kB   = $(echo "scale=2; $one_s / $bare_s" | bc)x the bare program"
echo "  read of the 100x pack   $read_s s  ($big_bytes bytes)"
echo "  game to home, 100x pack $hundred_s s  $hundred_kb kB"
echo "  100x start-up over 1x   $(echo "scale=2; ($hundred_s - $one_s) / $read_s" | bc)x the read;" \
  "whole 100x start-up $(echo "scale=2; $hundred_s / $read_s" | bc)x the read"
echo "  100x peak over 1x       $(echo "scale=2; ($hundred_kb - $one_kb) * 1024 / $big_bytes" | bc)x the file"
