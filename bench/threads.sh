#!/usr/bin/env bash
# Thread scaling: a fixed-time search ("go movetime") of each of the 36
# benchmark positions with 1, 2, 4 and 8 threads and the default table, one
# engine process per thread count. For each count it sums the nodes and the
# time of every position's last info line and prints nodes per second and
# the speed-up over one thread.
#   bench/threads.sh [path/to/tobrenne] [milliseconds per position] [thread counts...]
set -euo pipefail
engine=${1:-build/tobrenne}
movetime=${2:-1000}
shift $(( $# > 2 ? 2 : $# ))
counts=("$@")
[ ${#counts[@]} -eq 0 ] && counts=(1 2 4 8)

here=$(cd "$(dirname "$0")/.." && pwd)
mapfile -t fens < <(sed -n '/^const char\* const Benchmarks/,/^};/p' "$here/src/uci/bench.cpp" | grep -o '"[^"]*"' | tr -d '"')
[ ${#fens[@]} -eq 36 ] || { echo "expected 36 benchmark positions, found ${#fens[@]}"; exit 1; }

base=0
printf "%-8s %14s %10s %12s %8s\n" threads nodes "time ms" nps speed-up
for threads in "${counts[@]}"; do
  input="setoption name Threads value $threads"$'\n'
  for fen in "${fens[@]}"; do
    input+="ucinewgame"$'\n'"position fen $fen"$'\n'"go movetime $movetime"$'\n'
  done
  # The last info line before each bestmove: its nodes and time.
  read -r nodes time < <(printf "%s" "$input" | "$engine" | awk '
    /^info depth/ { for (i = 1; i < NF; i++) { if ($i == "nodes") n = $(i + 1); if ($i == "time") t = $(i + 1) } }
    /^bestmove/ { nodes += n; time += t; n = 0; t = 0 }
    END { print nodes, time }')
  nps=$(awk -v n="$nodes" -v t="$time" 'BEGIN { printf "%d", n / (t / 1000) }')
  [ "$base" -eq 0 ] && base=$nps
  printf "%-8s %14s %10s %12s %8s\n" "$threads" "$nodes" "$time" "$nps" "$(awk -v a="$nps" -v b="$base" 'BEGIN { printf "%.2f", a / b }')"
done
