#!/bin/sh
# Sets up the machine, builds everything with the sanitizers and runs every test.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/test -DZARN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/test -j "$(nproc)"
# A locale with a decimal comma, where the machine has its definition, so that
# the tests of number formatting see a process locale that differs from C.
mkdir -p build/test/locale
if localedef -i de_DE -f UTF-8 build/test/locale/de_DE.UTF-8 >/dev/null 2>&1; then
    export LOCPATH="$PWD/build/test/locale"
fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
./scripts/install-check.sh
if command -v clang++ >/dev/null; then ./scripts/fuzz.sh; else echo "clang++ not found: the fuzz targets are skipped"; fi
