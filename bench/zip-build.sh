#!/usr/bin/env bash
# The build of a distributed engine-testing framework's worker, as it does
# it: the committed source as a zip archive (git archive), unpacked with
# Python's zipfile (which drops the run bits of the scripts), built with
# "make -j EXE=<name> CXX=<compiler>", then "./<name> bench" run twice; the
# node totals of the two runs must agree and match the "<nodes> nodes <speed>
# nps" line the worker reads.
#   bench/zip-build.sh [commit] [compiler]     (defaults: HEAD, g++)
set -euo pipefail
cd "$(dirname "$0")/.."
commit=${1:-HEAD}
compiler=${2:-g++}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

git archive --format=zip -o "$work/source.zip" "$commit"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$work/source.zip" "$work/src"
if find "$work/src" -type f -perm -u+x | grep -q .; then
  echo "zip-build: some files kept their run bits; the test would prove nothing" >&2
  exit 1
fi
(cd "$work/src" && make -j EXE=engine-under-test CXX="$compiler" >"$work/make.log" 2>&1) || {
  tail -n 30 "$work/make.log"
  exit 1
}
totals=()
for run in 1 2; do
  last=$("$work/src/engine-under-test" bench | tail -n 1)
  echo "run $run: $last"
  [[ $last =~ ^([0-9]+)\ nodes\ ([0-9]+)\ nps$ ]] || { echo "zip-build: unexpected last line" >&2; exit 1; }
  totals+=("${BASH_REMATCH[1]}")
done
[ "${totals[0]}" = "${totals[1]}" ] || { echo "zip-build: the two runs differ" >&2; exit 1; }
echo "zip-build: built from a zip archive without run bits; bench ${totals[0]} twice"
