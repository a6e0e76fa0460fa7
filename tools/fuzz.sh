#!/usr/bin/env bash
# Runs one fuzz target for a given time.
#
#   tools/fuzz.sh TARGET SECONDS
#
# TARGET is one of: records drawing_load layer_file font_file config
# plot_driver journal print_driver printfile help_pages. The targets are built with clang, the fuzzing engine
# and the address and undefined-behaviour sanitizers in $TESS_FUZZ_BUILD
# (default /tmp/build-fuzz). New inputs collect in $TESS_FUZZ_BUILD/corpus/TARGET;
# the seeds in fuzz/corpus/TARGET are read, never changed. A crash, hang or
# leak is written to fuzz/crashes/TARGET/, where the replay test of the
# normal build runs it from then on.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 TARGET SECONDS" >&2
  exit 2
fi
target=$1
seconds=$2
src=$(cd "$(dirname "$0")/.." && pwd)
build=${TESS_FUZZ_BUILD:-/tmp/build-fuzz}
jobs=${TESS_FUZZ_JOBS:-2}

if [ ! -f "$src/fuzz/${target}_fuzz.cpp" ]; then
  echo "$0: no fuzz target $target" >&2
  exit 2
fi

CC=clang CXX=clang++ cmake -S "$src" -B "$build" -DTESS_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The build's own tools run instrumented: leaks of short-lived tools do not matter.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" -j"$jobs" --target "fuzz_$target" shipped_fonts plot_drivers print_drivers help_pages >/dev/null

work="$build/corpus/$target"
crashes="$src/fuzz/crashes/$target"
mkdir -p "$work" "$crashes"
seeds=("$src/fuzz/corpus/$target")
case $target in
  font_file) seeds+=("$build/data/fonts") ;;
  plot_driver) seeds+=("$build/data/plotters") ;;
  print_driver) seeds+=("$build/data/printers") ;;
  help_pages) cp "$build/vexal.hlp" "$build/vexal.tut" "$work/" ;;  # files, not a folder of seeds
esac
dict=()
[ -f "$src/fuzz/$target.dict" ] && dict=(-dict="$src/fuzz/$target.dict")

cd "$build"
SDL_VIDEODRIVER=dummy "$build/fuzz/fuzz_$target" "$work" "${seeds[@]}" "${dict[@]}" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$crashes/" -print_final_stats=1
