#!/usr/bin/env bash
# Checks the perft counts of tests/data/perft.epd that the unit tests leave
# out (counts of 5 million leaves or more), running the engine binary.
#   bench/perft_deep.sh [path/to/tobrenne] [epd file]
set -euo pipefail
engine=${1:-build/tobrenne}
epd=${2:-tests/data/perft.epd}
failures=0
while IFS= read -r line; do
  [ -z "$line" ] && continue
  fen=${line%%;*}
  fen=${fen% }
  for field in $(echo "${line#*;}" | tr ';' '\n' | tr ' ' '='); do
    field=${field%=}
    depth=${field%%=*}; depth=${depth#D}; count=${field#*=}
    [ "$count" -lt 5000000 ] && continue
    got=$( (printf 'position fen %s\nperft %s\n' "$fen" "$depth" | "$engine" || true) | tail -n 1)
    if [ "$got" = "$count" ]; then status=ok; else status="WRONG (got $got)"; failures=$((failures + 1)); fi
    printf '%-80s D%s %12s %s\n' "$fen" "$depth" "$count" "$status"
  done
done < "$epd"
[ "$failures" -eq 0 ] && echo "all deep counts match" || { echo "$failures counts wrong"; exit 1; }
