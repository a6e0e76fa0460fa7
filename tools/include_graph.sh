#!/usr/bin/env bash
# Prints which folders of src/ include headers of which others, with the
# number of includes, and a bottom-to-top order of the folders. Exits 1 when
# the folders include each other in a cycle.
#
#   tools/include_graph.sh [SRC_DIR]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
cd "$src"

folders=$(find . -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
edges=$(
  for from in $folders; do
    grep -rhoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"/]+/' "$from" --include='*.h' --include='*.cpp' |
      sed -E 's/.*"([^"/]+)\/.*/\1/' |
      while read -r to; do
        [ "$to" != "$from" ] && [ -d "$to" ] && echo "$from $to"
      done
  done | sort | uniq -c | awk '{print $2, $3, $1}'
)

echo "Includes between the folders of src/ (folder -> folder it uses: includes):"
if [ -n "$edges" ]; then
  echo "$edges" | awk '{printf "  %-13s -> %-13s %d\n", $1, $2, $3}'
fi

# tsort orders the folders so that every folder comes after those it uses;
# it reports a loop when there is a cycle.
pairs=$( { echo "$edges" | awk 'NF {print $2, $1}'; for f in $folders; do echo "$f $f"; done; } )
complaints=$(mktemp)
trap 'rm -f "$complaints"' EXIT
if ! order=$(echo "$pairs" | tsort 2>"$complaints") || [ -s "$complaints" ]; then
  cat "$complaints" >&2
  echo "The folders include each other in a cycle." >&2
  exit 1
fi
echo "Bottom to top:"
echo "$order" | sed 's/^/  /'
echo "No cycle."
