#!/usr/bin/env bash
# Search speed: the engine's "bench" (one thread, default table, depth 13)
# against Debian's stockfish answering "bench 16 1 13" (16 MB, one thread,
# depth 13), run alternately so that both see the same machine. Prints each
# run's nodes per second, the best of each and their ratio.
#   bench/nps.sh [path/to/tobrenne] [runs]
set -euo pipefail
engine=${1:-build/tobrenne}
runs=${2:-3}
sf=$(command -v stockfish || echo /usr/games/stockfish)

best_ours=0
best_theirs=0
for ((i = 1; i <= runs; i++)); do
  summary=$("$engine" bench | tail -n 3)
  ours=$(awk '/^NPS/ { print $3 }' <<<"$summary")
  nodes=$(awk '/^Nodes/ { print $3 }' <<<"$summary")
  theirs=$("$sf" bench 16 1 13 2>&1 | awk '/Nodes\/second/ { print $3 }')
  echo "run $i: tobrenne $ours nps ($nodes nodes), stockfish $theirs nps"
  ((ours > best_ours)) && best_ours=$ours
  ((theirs > best_theirs)) && best_theirs=$theirs
done
awk -v o="$best_ours" -v t="$best_theirs" \
  'BEGIN { printf "best: tobrenne %d nps, stockfish %d nps; tobrenne / stockfish = %.2f\n", o, t, o / t }'
