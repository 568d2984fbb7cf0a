#!/usr/bin/env bash
# Builds a fuzz target with clang's libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer, and runs it.
#   fuzz/run.sh <target> [seconds per worker] [workers] [extra libFuzzer flags...]
# target: readers (fuzz/fuzz_readers.cpp, the text readers, no search) or
# commands (fuzz/fuzz_commands.cpp, the command loop with searches).
# Needs clang and libclang-rt-dev (apt-get install -y clang libclang-rt-14-dev).
# Findings land in fuzz-out/<target>/ (crash-*, leak-*, timeout-*, oom-*), each
# worker's log in fuzz-out/<target>/fuzz-<n>.log; the corpus grows in
# fuzz-out/<target>/corpus, seeded from fuzz/seeds; fuzz/uci.dict holds the
# words of the input language for the mutations.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz/run.sh readers|commands [seconds per worker] [workers] [libFuzzer flags...]}
seconds=${2:-60}
workers=${3:-1}
shift $(($# < 3 ? $# : 3))
case "$target" in
  readers) timeout=2 ;;
  commands) timeout=10 ;;
  *) echo "unknown target: $target" >&2; exit 2 ;;
esac

out=fuzz-out/$target
mkdir -p "$out/corpus"

# The engine's library built by CMake with clang, instrumented for coverage
# (without libFuzzer's main); then the target, linked with libFuzzer. The
# target's own checks are left without coverage instrumentation: what the
# fuzzer should explore is the engine, not the comparisons of the checks.
lib=fuzz-out/build
CXX=clang++ cmake -S . -B "$lib" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOBRENNE_TESTS=OFF \
  -DTOBRENNE_SANITIZE=address,undefined,fuzzer-no-link >/dev/null
cmake --build "$lib" -j"${JOBS:-6}" --target tobrenne_core >/dev/null
flags=(-std=c++20 -O2 -g -Isrc -march=x86-64-v2 -fsanitize=address,undefined -fno-sanitize-recover=all)
clang++ "${flags[@]}" -c fuzz/fuzz_"$target".cpp -o "$out/fuzz_$target.o"
clang++ "${flags[@]}" -fsanitize=fuzzer "$out/fuzz_$target.o" "$lib/libtobrenne_core.a" -o "$out/fuzz_$target" -lfathom -lpthread

export ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1
# The commands target searches with the Syzygy test tables loaded where they
# are at hand.
[ -d ../shared/syzygy ] && export TOBRENNE_FUZZ_SYZYGY="$PWD/../shared/syzygy"
cd "$out"
./fuzz_"$target" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=4096 -max_len=4096 \
  -jobs="$workers" -workers="$workers" -print_final_stats=1 -dict=../../fuzz/uci.dict "$@" corpus ../../fuzz/seeds
