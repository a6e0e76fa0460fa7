#!/usr/bin/env bash
# Plays the README's quick start (docs/quickstart/quickstart.tss) headless
# and puts the pictures it takes into docs/quickstart. Run it from anywhere
# after a build; the build directory is the first argument (default build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/docs/quickstart/quickstart.tss" "$build/data/plotters/A3PEN8.PLD" "$work/"
(cd "$work" && "$build/tessarine" --headless --script quickstart.tss)
cp "$work"/quickstart-*.png "$root/docs/quickstart/"
echo "docs/quickstart: $(cd "$work" && ls quickstart-*.png | tr '\n' ' ')"
