#!/usr/bin/env bash
# Thread scaling of the engine and of Debian's stockfish, measured in one run
# on the same positions with the same search times:
#  1. nodes per second of a fixed-time search ("go movetime") of each
#     position with every thread count, and its ratio to one thread (all
#     positions' nodes over all positions' time, from the last info line of
#     each search);
#  2. the same searches by as many one-thread engines at once as the largest
#     thread count, each with its own table: what the machine gives that many
#     searches that share nothing (the sum of their nodes per second, and its
#     ratio to one engine alone);
#  3. the engine's time to complete a fixed depth ("go depth") with 1, 4 and
#     8 threads, summed over the positions, and its ratio to one thread.
# The positions are lines of bench/positions.fen (by default the eight
# middlegames, lines 2 to 9).
#   bench/threads.sh [path/to/tobrenne] [movetime ms] [depth] [first line] [last line] [thread counts...]
set -euo pipefail
here=$(dirname "$0")
engine=${1:-build/tobrenne}
movetime=${2:-2000}
depth=${3:-16}
first=${4:-2}
last=${5:-9}
shift $(($# > 5 ? 5 : $#)) || true
counts=("$@")
[ ${#counts[@]} -eq 0 ] && counts=(1 2 4 8)
sf=$(command -v stockfish || echo /usr/games/stockfish)

fens=$(sed -n "${first},${last}p" "$here/positions.fen")
[ -n "$fens" ] || { echo "no positions in lines $first-$last of $here/positions.fen"; exit 1; }

# shellcheck source=bench/searchpositions.sh
. "$here/searchpositions.sh"

# One search per position on an engine with the given threads and a 64 MB
# table: prints "nodes milliseconds".
searchAll() {
  searchPositions "$1" "$3" "setoption name Threads value $2\nsetoption name Hash value 64\n"
}

echo "Nodes per second, $(wc -l <<<"$fens") positions, go movetime $movetime"
printf '%8s %14s %8s %14s %8s\n' threads tobrenne speedup stockfish speedup
ours1=0
theirs1=0
for threads in "${counts[@]}"; do
  read -r on ot < <(searchAll "$engine" "$threads" "go movetime $movetime")
  read -r tn tt < <(searchAll "$sf" "$threads" "go movetime $movetime")
  ours=$(awk -v n="$on" -v t="$ot" 'BEGIN { printf "%d", n / (t / 1000.0) }')
  theirs=$(awk -v n="$tn" -v t="$tt" 'BEGIN { printf "%d", n / (t / 1000.0) }')
  [ "$ours1" -eq 0 ] && ours1=$ours && theirs1=$theirs
  awk -v c="$threads" -v o="$ours" -v t="$theirs" -v o1="$ours1" -v t1="$theirs1" \
    'BEGIN { printf "%8d %14d %8.2f %14d %8.2f\n", c, o, o / o1, t, t / t1 }'
done

# Nodes per second of copies one-thread engines searching at once.
copiesNps() {
  local program=$1 copies=$2 k total=0 n t
  local work
  work=$(mktemp -d)
  for ((k = 1; k <= copies; k++)); do
    searchAll "$program" 1 "go movetime $movetime" >"$work/$k" &
  done
  wait
  for ((k = 1; k <= copies; k++)); do
    read -r n t <"$work/$k"
    total=$((total + n * 1000 / t))
  done
  rm -rf "$work"
  echo "$total"
}

most=${counts[0]}
for threads in "${counts[@]}"; do ((threads > most)) && most=$threads; done
echo
echo "$most one-thread engines at once, nodes per second summed over the engines"
printf '%8s %14s %8s %14s %8s\n' engines tobrenne speedup stockfish speedup
ours=$(copiesNps "$engine" "$most")
theirs=$(copiesNps "$sf" "$most")
awk -v c="$most" -v o="$ours" -v t="$theirs" -v o1="$ours1" -v t1="$theirs1" \
  'BEGIN { printf "%8d %14d %8.2f %14d %8.2f\n", c, o, o / o1, t, t / t1 }'

echo
echo "Time to complete depth $depth (tobrenne), summed over the positions"
printf '%8s %10s %8s\n' threads ms speedup
base=0
for threads in 1 4 8; do
  read -r _ ms < <(searchAll "$engine" "$threads" "go depth $depth")
  [ "$base" -eq 0 ] && base=$ms
  awk -v c="$threads" -v m="$ms" -v b="$base" 'BEGIN { printf "%8d %10d %8.2f\n", c, m, b / m }'
done
