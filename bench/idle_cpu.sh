#!/bin/bash
# The window game's CPU use while a screen sits untouched, under a virtual display (Xvfb).
# Usage: bench/idle_cpu.sh [home|about] [BUILD_DIR]   (default: home, build/dev)
# Prints the share of one core over 10 s, for the whole process and for its main thread.
set -eu
screen=${1:-home}
build=${2:-build/dev}
game=$build/src/app/velorin
data=$(mktemp -d)
display=:$((90 + RANDOM % 100))
trap 'kill $game_pid $x_pid 2>/dev/null || true; rm -rf "$data"' EXIT

printf 'pref set LanguageTag "en"\nquit\n' >"$data/first.script"
"$game" --headless --data-dir "$data" --script "$data/first.script" >/dev/null 2>&1
{
  echo 'wait-until 6 **/Home/Title active true'
  if [ "$screen" = about ]; then printf 'tap Canvas/Menu/OpenMenu\ntap **/MenuAbout\n'; fi
  echo 'wait 60'
} >"$data/idle.script"

Xvfb "$display" -screen 0 1280x1200x24 >/dev/null 2>&1 &
x_pid=$!
sleep 1
DISPLAY=$display "$game" --data-dir "$data" --script "$data/idle.script" >/dev/null 2>&1 &
game_pid=$!
sleep 8
ticks() { awk '{print $14 + $15}' "$1"; }
all0=$(ticks /proc/$game_pid/stat) main0=$(ticks /proc/$game_pid/task/$game_pid/stat)
sleep 10
all1=$(ticks /proc/$game_pid/stat) main1=$(ticks /proc/$game_pid/task/$game_pid/stat)
hz=$(getconf CLK_TCK)
echo "$screen: $(echo "scale=1; ($all1 - $all0) * 10 / $hz" | bc) % of a core" \
  "(main thread $(echo "scale=1; ($main1 - $main0) * 10 / $hz" | bc) %)"
