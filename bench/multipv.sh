#!/usr/bin/env bash
# What several lines (MultiPV) cost: the time to complete a fixed depth with
# 1, 3 and 5 lines (or the counts given), one thread, 16 MB, a fresh engine
# for every search, summed over positions of bench/positions.fen (by default
# the eight middlegames, lines 2 to 9), and its ratio to one line. The time
# is the "time" of the depth's info lines; the node counts are summed too.
# (The engine ends with status 1 at the end of its input, as always.)
#   bench/multipv.sh [path/to/tobrenne] [depth] [first line] [last line] [line counts...]
set -euo pipefail
here=$(dirname "$0")
engine=${1:-build/tobrenne}
depth=${2:-14}
first=${3:-2}
last=${4:-9}
shift $(($# > 4 ? 4 : $#)) || true
counts=("$@")
[ ${#counts[@]} -eq 0 ] && counts=(1 3 5)

fens=$(sed -n "${first},${last}p" "$here/positions.fen")
[ -n "$fens" ] || { echo "no positions in lines $first-$last of $here/positions.fen"; exit 1; }

echo "depth $depth, lines $first-$last of bench/positions.fen, one thread, 16 MB"
printf '%-8s %12s %14s %10s %10s\n' MultiPV "time (ms)" nodes "time / 1" "nodes / 1"
base_time=0 base_nodes=0
for k in "${counts[@]}"; do
  total_time=0 total_nodes=0
  while IFS= read -r fen; do
    line=$(printf 'setoption name MultiPV value %s\nposition fen %s\ngo depth %s\n' "$k" "$fen" "$depth" |
      { "$engine" || true; } | grep "^info depth $depth .* multipv 1 " | tail -n 1)
    t=$(awk '{ for (i = 1; i < NF; i++) if ($i == "time") print $(i + 1) }' <<<"$line")
    n=$(awk '{ for (i = 1; i < NF; i++) if ($i == "nodes") print $(i + 1) }' <<<"$line")
    total_time=$((total_time + t)) total_nodes=$((total_nodes + n))
  done <<<"$fens"
  [ "$base_time" -eq 0 ] && base_time=$total_time base_nodes=$total_nodes
  awk -v k="$k" -v t="$total_time" -v n="$total_nodes" -v bt="$base_time" -v bn="$base_nodes" \
    'BEGIN { printf "%-8s %12d %14d %10.2f %10.2f\n", k, t, n, t / bt, n / bn }'
done
