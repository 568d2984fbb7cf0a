#!/usr/bin/env bash
# Search speed of several builds side by side: each engine is copied to a few
# new files (the same binary can run a few percent faster or slower from one
# file than from another, by where its pages land in memory), and every round
# runs "bench <depth>" once from every copy, in a new random order. Prints,
# for each engine, the median nodes per second over all its runs and the
# median over the rounds of its mean / the first engine's mean.
#   bench/compare.sh [-r rounds] [-d depth] [-c copies] engine1 engine2 ...
#   (defaults: 4 rounds, depth 12, 2 copies)
set -euo pipefail
rounds=4 depth=12 copies=2
while getopts "r:d:c:" opt; do
  case $opt in
    r) rounds=$OPTARG ;;
    d) depth=$OPTARG ;;
    c) copies=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-r rounds] [-d depth] [-c copies] engine1 engine2 ..."; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=()
for ((e = 1; e <= $#; e++)); do
  for ((k = 1; k <= copies; k++)); do
    cp "${!e}" "$work/e${e}c$k"
    runs+=("$e $k")
  done
done

for ((r = 1; r <= rounds; r++)); do
  while read -r e k; do
    nps=$("$work/e${e}c$k" bench "$depth" | awk '/^NPS/ { print $3 }')
    echo "$r $e $k $nps" >>"$work/results"
  done < <(printf '%s\n' "${runs[@]}" | shuf)
done

awk -v engines=$# -v rounds="$rounds" -v copies="$copies" '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { sum[$2, $1] += $4; all[$2, ++count[$2]] = $4 }
  END {
    for (e = 1; e <= engines; e++) {
      delete v; for (i = 1; i <= count[e]; i++) v[i] = all[e, i]
      m = median(v, count[e])
      delete q; for (r = 1; r <= rounds; r++) q[r] = sum[e, r] / sum[1, r]
      printf "engine %d: median %d nps, ratio to engine 1: %.3f\n", e, m, median(q, rounds)
    }
  }' "$work/results"
