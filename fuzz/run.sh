#!/usr/bin/env bash
# Builds the command-loop fuzz target with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs it.
#   fuzz/run.sh [seconds per worker] [workers]
# Needs clang and libclang-rt-dev (apt-get install -y clang libclang-rt-14-dev).
# Findings land in fuzz-out/ (crash-*, leak-*, timeout-*); the corpus grows
# in fuzz-out/corpus, seeded from fuzz/seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
workers=${2:-1}
out=fuzz-out
mkdir -p "$out/corpus"

sources=$(ls src/board/*.cpp src/movegen/*.cpp src/evaluate/*.cpp src/search/*.cpp src/uci/*.cpp | grep -v '/main\.cpp$')
clang++ -std=c++20 -O2 -g -Isrc -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  $sources fuzz/fuzz_commands.cpp -o "$out/fuzz_commands" -lpthread

export ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1
cd "$out"
./fuzz_commands -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=4096 \
  -jobs="$workers" -workers="$workers" -print_final_stats=1 corpus ../fuzz/seeds
