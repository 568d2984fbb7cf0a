#!/usr/bin/env bash
# Nodes per second of the engine by the size of its transposition table: a
# fixed-time search ("go movetime") of each position with a fresh table
# ("ucinewgame" before each), every size in turn, the sizes taken in the
# same order in every round so that a change of the machine's load shows
# as a difference between rounds rather than between sizes. Each figure is
# all positions' nodes over all positions' time (from the last info line of
# each search). The positions are lines of bench/positions.fen (by default
# the eight middlegames, lines 2 to 9).
#   bench/hash.sh [path/to/tobrenne] [threads] [movetime ms] [rounds] [first line] [last line] [sizes in MB...]
set -euo pipefail
here=$(dirname "$0")
engine=${1:-build/tobrenne}
threads=${2:-8}
movetime=${3:-2000}
rounds=${4:-2}
first=${5:-2}
last=${6:-9}
shift $(($# > 6 ? 6 : $#)) || true
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(16 1024 8192)

fens=$(sed -n "${first},${last}p" "$here/positions.fen")
[ -n "$fens" ] || { echo "no positions in lines $first-$last of $here/positions.fen"; exit 1; }

# shellcheck source=bench/searchpositions.sh
. "$here/searchpositions.sh"

# One engine with the size set, one search per position: prints
# "nodes milliseconds", or nothing when the engine refused the size.
searchAll() {
  searchPositions "$engine" "go movetime $movetime" "setoption name Threads value $threads\nsetoption name Hash value $1\n"
}

echo "Nodes per second by Hash, $threads threads, $(wc -l <<<"$fens") positions, go movetime $movetime, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%6s' round
for hash in "${sizes[@]}"; do printf ' %12s' "$hash MB"; done
echo
results=$(mktemp)
for ((round = 1; round <= rounds; round++)); do
  printf '%6d' "$round"
  for ((i = 0; i < ${#sizes[@]}; i++)); do
    read -r n t < <(searchAll "${sizes[i]}") || true
    if [ -z "${n:-}" ]; then
      printf ' %12s' refused
    else
      nps=$(awk -v n="$n" -v t="$t" 'BEGIN { printf "%d", n / (t / 1000.0) }')
      printf ' %12d' "$nps"
      echo "$i $nps" >>"$results"
    fi
    n=
  done
  echo "   (load $(cut -d' ' -f1 /proc/loadavg))"
done
# The median of each size's rounds: on a shared machine one round may fall
# into a busy minute.
printf '%6s' median
for ((i = 0; i < ${#sizes[@]}; i++)); do
  awk -v i="$i" '$1 == i { print $2 }' "$results" | sort -n |
    awk '{ v[NR] = $1 } END { if (NR == 0) printf " %12s", "-"; else printf " %12d", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
done
echo
rm -f "$results"
