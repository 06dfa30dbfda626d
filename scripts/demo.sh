#!/bin/sh
# Sets up the machine, builds the library and runs the demo host.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
if [ -x build/release/examples/demo/zarn_demo ]; then
    build/release/examples/demo/zarn_demo "$@"
fi
