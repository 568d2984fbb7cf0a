#!/usr/bin/env bash
# Perft speed: "perft 6" from the start position and "perft 5" of the second
# reference position, each timed as a whole run of the engine, with the
# leaves per second. With --compare, Debian's stockfish answers "go perft 6"
# on the start position in the same run, and the ratio of the times is shown.
#   bench/perft.sh [path/to/tobrenne] [--compare]
set -euo pipefail
engine=${1:-build/tobrenne}
compare=${2:-}

now() { date +%s.%N; }

run() {  # label, position line, depth, expected
  local start end count
  start=$(now)
  count=$( (printf "%s\nperft %s\n" "$2" "$3" | "$engine" || true) | tail -n 1)
  end=$(now)
  if [ "$count" != "$4" ]; then echo "$1: WRONG COUNT $count (expected $4)"; exit 1; fi
  awk -v l="$1" -v c="$count" -v s="$start" -v e="$end" \
    'BEGIN { t = e - s; printf "%-28s %12d leaves %7.3f s %6.1f M leaves/s\n", l, c, t, c / t / 1e6 }'
  last_time=$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')
}

run "start position, perft 6" "position startpos" 6 119060324
ours=$last_time
run "second position, perft 5" "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1" 5 193690690

if [ "$compare" = "--compare" ]; then
  sf=$(command -v stockfish || echo /usr/games/stockfish)
  start=$(now)
  printf 'position startpos\ngo perft 6\n' | "$sf" | grep -q 'Nodes searched: 119060324'
  end=$(now)
  theirs=$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')
  awk -v o="$ours" -v t="$theirs" \
    'BEGIN { printf "stockfish go perft 6: %.3f s; tobrenne / stockfish = %.2f\n", t, o / t }'
fi
