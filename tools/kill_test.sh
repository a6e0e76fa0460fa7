#!/usr/bin/env bash
# The kill test: a scripted drawing session killed (SIGKILL) at random
# moments; after every kill the drawing must load, be soundly framed and
# hold every command completed before the kill byte for byte.
#
#   tools/kill_test.sh [TRIALS [COMMANDS]]      (defaults 200 and 3000)
#
# Builds the driver kill_session in $TESS_BUILD (default /tmp/build, made
# with the normal CMake configuration when missing), runs the session once
# uninterrupted as the reference, then TRIALS killed runs, each killed at a
# random moment of the reference run's duration. Prints one line per trial
# and the counts; exits 1 when any trial failed. Work files go to a
# temporary directory that is removed unless a trial failed.
set -euo pipefail

trials=${1:-200}
commands=${2:-3000}
src=$(cd "$(dirname "$0")/.." && pwd)
build=${TESS_BUILD:-/tmp/build}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target kill_session >/dev/null
driver="$build/kill_session"

work=$(mktemp -d)
export SDL_VIDEODRIVER=dummy
mkdir "$work/ref"
start=$(date +%s%N)
"$driver" run "$work/ref" "$work/ref.log" "$commands"
duration_ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "reference run: $commands commands in $duration_ms ms, $(wc -l < "$work/ref.log") marks"

passed=0 failed=0 late=0
for ((i = 1; i <= trials; i++)); do
  dir="$work/t$i"
  rm -rf "$dir" "$dir.log"
  mkdir "$dir"
  "$driver" run "$dir" "$dir.log" "$commands" &
  pid=$!
  delay_ms=$(( (RANDOM * 32768 + RANDOM) % (duration_ms + 1) ))
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  if ! kill -KILL "$pid" 2>/dev/null; then
    # The session was over before the kill: the machine runs it faster now
    # than the reference run. The kill window shrinks and the trial is run again.
    wait "$pid" 2>/dev/null || true
    late=$((late + 1))
    duration_ms=$delay_ms
    i=$((i - 1))
    continue
  fi
  wait "$pid" 2>/dev/null || true
  if result=$("$driver" check "$dir" "$work/ref.log" "$dir.log"); then
    passed=$((passed + 1))
    rm -rf "$dir" "$dir.log"
  else
    failed=$((failed + 1))
  fi
  echo "trial $i (kill at $delay_ms ms): $result"
done
echo "kills: $trials, drawings sound and complete: $passed, failed: $failed (runs over before their kill, not counted: $late)"
if [ "$failed" -eq 0 ]; then
  rm -rf "$work"
else
  echo "failed trials kept in $work"
  exit 1
fi
