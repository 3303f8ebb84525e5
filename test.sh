#!/usr/bin/env bash
# Installs what is missing, checks the layering of src/ and the formatting of the sources, runs
# clang-tidy on src/, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test, then builds the concurrency tests with ThreadSanitizer and runs them, then builds release
# versions with both compilers, then runs each fuzz target for a short fixed time.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

# Before any build: the layers include downwards only and name what they include.
echo "== Layer check"
python3 scripts/check-layers.py

# Before any build too: the project's own sources are as .clang-format lays them out.
echo "== Formatting"
find src tests bench tools -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run --Werror

jobs=$(nproc)

# Static analysis of src/ and its headers with the checks .clang-tidy lists, every finding an
# error. It needs the compile commands and the one header the build generates, no full build.
echo "== clang-tidy"
cmake -S . -B build/tidy -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DOMRA_TESTS=OFF -DOMRA_BENCH=OFF
cmake --build build/tidy -j "$jobs" --target omra_program_texts_gen
run-clang-tidy -p build/tidy -j "$jobs" -quiet -header-filter="^$PWD/src/" "^$PWD/src/"
fuzz_seconds=${OMRA_FUZZ_SECONDS:-30}

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ \
  -DOMRA_SANITIZE=ON -DOMRA_WERROR=ON
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 300

echo "== ThreadSanitizer build (concurrency tests)"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
  -DOMRA_TSAN=ON -DOMRA_WERROR=ON -DOMRA_CONCURRENCY_TESTS_ONLY=ON -DOMRA_BENCH=OFF
cmake --build build/tsan -j "$jobs"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp
listed=$(ctest --test-dir build/tsan -N -L concurrency)
if ! grep -q 'Total Tests: [1-9]' <<<"$listed"; then
  echo "no concurrency tests found in the ThreadSanitizer build"
  exit 1
fi
ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L concurrency --timeout 600

# Optimised builds warn about things debug builds do not; both compilers must stay quiet.
echo "== Release builds (g++ and clang), warnings as errors"
cmake -S . -B build/release-gcc -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
  -DOMRA_WERROR=ON -DOMRA_TESTS=OFF
cmake --build build/release-gcc -j "$jobs"
cmake -S . -B build/release-clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DOMRA_WERROR=ON
cmake --build build/release-clang -j "$jobs"

if [ -d tests/fuzz ]; then
  echo "== libFuzzer targets (clang), ${fuzz_seconds} s each"
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DOMRA_FUZZ=ON -DOMRA_TESTS=OFF \
    -DOMRA_BENCH=OFF -DOMRA_GUI=OFF -DOMRA_WERROR=ON
  cmake --build build/fuzz -j "$jobs"
  for f in build/fuzz/tests/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus=build/fuzz/corpus/$name
    mkdir -p "$corpus"
    seeds=tests/fuzz/seeds/${name#fuzz_}
    extra=()
    [ -d "$seeds" ] && extra+=("$seeds")
    echo "-- $name"
    "$f" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$corpus" "${extra[@]}" \
      > "build/fuzz/$name.log" 2>&1 || { tail -50 "build/fuzz/$name.log"; exit 1; }
  done
fi
echo "== all tests passed"
