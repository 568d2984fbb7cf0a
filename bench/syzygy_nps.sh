#!/usr/bin/env bash
# Search speed with the Syzygy tables loaded against none: five middlegame
# and five endgame positions, each searched for a fixed number of nodes on
# one thread, with and without SyzygyPath in turn, runs times. Speed is
# nodes per second of the engine's own processor time (user seconds, as the
# kernel counts them), so that a busy machine's waiting does not count; the
# processor time of loading the tables alone is measured the same way and
# taken off. Prints each position's median both ways, its tbhits (the last
# run's) and the ratio.
#   bench/syzygy_nps.sh [path/to/tobrenne] [syzygy folder] [runs] [nodes]
set -euo pipefail
engine=${1:-build/tobrenne}
tables=${2:-../shared/syzygy}
runs=${3:-5}
nodes=${4:-2000000}
positions=(
  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
  "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19"
  "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 8"
  "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/5N2/PP2PPPP/RNBQKB1R w KQkq - 0 4"
  "r2q1rk1/1b2bppp/p2ppn2/1p6/3NP3/1BN1Q3/PPP2PPP/R4RK1 w - - 0 12"
  "8/8/8/6B1/8/8/4k3/1K5N w - - 0 1"
  "8/8/2k5/1r6/8/8/8/2KQ4 w - - 0 1"
  "8/8/8/1B6/8/8/8/1KBk2n1 b - - 0 1"
  "8/5k2/3p4/1p1P4/1P3K2/8/8/8 w - - 0 1"
  "8/8/4k3/3r4/8/3RK3/3P4/8 w - - 0 1"
)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# Runs the engine on input; prints its user seconds, and leaves its output in $out.
cpu() {
  # The engine ends with status 1 at the end of its input.
  /usr/bin/time -f %U -o "$out.time" sh -c "printf '%s' \"\$1\" | \"\$2\" > \"\$3\" || true" sh "$1" "$engine" "$out"
  cat "$out.time"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
load="setoption name SyzygyPath value $tables
"
loading=$(for ((i = 0; i < runs; i++)); do cpu "$load"; done | median)
printf 'loading the tables: %s s of processor time\n' "$loading"
printf '%-70s %12s %12s %8s %6s\n' position "nps without" "nps with" tbhits ratio
for fen in "${positions[@]}"; do
  search="position fen $fen
go nodes $nodes
"
  without=() with=()
  for ((i = 0; i < runs; i++)); do
    without+=("$(cpu "$search")")
    with+=("$(cpu "$load$search")")
    hits=$(awk '/^info depth/ { for (i = 1; i < NF; i++) if ($i == "tbhits") t = $(i + 1) } END { print t + 0 }' "$out")
    searched=$(awk '/^info .* nodes / { for (i = 1; i < NF; i++) if ($i == "nodes") n = $(i + 1) } END { print n }' "$out")
  done
  a=$(printf '%s\n' "${without[@]}" | median)
  b=$(printf '%s\n' "${with[@]}" | median)
  awk -v fen="$fen" -v a="$a" -v b="$b" -v l="$loading" -v n="$searched" -v h="$hits" \
    'BEGIN { x = n / a; y = n / (b - l); printf "%-70s %12d %12d %8d %6.3f\n", fen, x, y, h, y / x }'
done
