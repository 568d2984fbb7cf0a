#!/usr/bin/env bash
# Thread scaling: a fixed-time search ("go movetime") of every bench position
# with 1, 2, 4 and 8 threads; prints the nodes per second of each count
# (all positions' nodes over all positions' time, from the last info line of
# each search) and its ratio to one thread.
#   bench/threads.sh [path/to/tobrenne] [movetime ms] [thread counts...]
set -euo pipefail
engine=${1:-build/tobrenne}
movetime=${2:-1000}
shift $(( $# > 2 ? 2 : $# )) || true
counts=("$@")
[ ${#counts[@]} -eq 0 ] && counts=(1 2 4 8)

fens=$(cat "$(dirname "$0")/positions.fen")
[ "$(wc -l <<<"$fens")" -eq 36 ] || { echo "could not read the 36 bench positions"; exit 1; }

base=0
printf '%8s %14s %8s\n' threads nps speedup
for threads in "${counts[@]}"; do
  input="setoption name Threads value $threads"$'\n'
  while IFS= read -r fen; do
    input+="ucinewgame"$'\n'"position fen $fen"$'\n'"go movetime $movetime"$'\n'
  done <<<"$fens"
  nps=$( (printf '%s' "$input" | "$engine" || true) | awk '
    /^info depth/ { for (i = 1; i < NF; i++) { if ($i == "nodes") n = $(i + 1); if ($i == "time") t = $(i + 1) } }
    /^bestmove/ { nodes += n; time += t; n = 0; t = 0 }
    END { printf "%d", nodes / (time / 1000.0) }')
  [ "$base" -eq 0 ] && base=$nps
  awk -v c="$threads" -v n="$nps" -v b="$base" 'BEGIN { printf "%8d %14d %8.2f\n", c, n, n / b }'
done
