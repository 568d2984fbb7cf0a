#!/usr/bin/env bash
# Profile-guided build of the engine: an instrumented engine is built, trained
# on "bench" and on a perft run, and the engine is then built again,
# optimised with the profiles the training wrote. Options after the build
# directory go to cmake as they are (-DTOBRENNE_NATIVE=ON,
# -DCMAKE_CXX_COMPILER=clang++, ...).
#   bench/pgo.sh [build-dir] [cmake options ...]     (default build)
# (JOBS=<n> in the environment sets the number of build jobs, default all cores.)
# The engine is <build-dir>/tobrenne. Both passes build in the same
# directory (g++ finds a profile by the path of its object file), and the
# second leaves the tests configured as a plain build would, so the README's
# test command can run in the same directory afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
profiles="$(realpath -m "$dir")/pgo-profiles"
jobs=${JOBS:-$(nproc)}  # JOBS=<n> limits the build jobs on a shared machine

rm -rf "$profiles"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTOBRENNE_TESTS=OFF -DTOBRENNE_PGO=GENERATE \
  -DTOBRENNE_PGO_DIR="$profiles" "$@"
cmake --build "$dir" --target tobrenne -j"$jobs"

# The training: the benchmark searches (all of search and evaluation) and a
# perft (move generation, making and unmaking). The engine's exit status
# after "quit" is 1.
"$dir/tobrenne" bench >/dev/null
printf 'position startpos\nperft 5\nquit\n' | "$dir/tobrenne" >/dev/null || true

# clang writes raw profiles that llvm-profdata merges into one file; g++
# reads its own as they are. The raw format changes between clang versions,
# so the merger is the one that ships with the compiler of the build.
if compgen -G "$profiles/*.profraw" >/dev/null; then
  compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt")
  profdata=$("$compiler" -print-prog-name=llvm-profdata)
  "$profdata" merge -o "$profiles/merged.profdata" "$profiles"/*.profraw
fi

cmake -S . -B "$dir" -DTOBRENNE_PGO=USE -DTOBRENNE_TESTS=ON "$@"
cmake --build "$dir" --target tobrenne -j"$jobs"
echo "profile-guided engine: $dir/tobrenne"
