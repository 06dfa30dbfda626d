#!/bin/sh
# Installs the library into a temporary prefix and builds the demo host
# against the installed copy as an outside project would, twice: with CMake's
# find_package(ZarnFrame), and with pkg-config and a plain compiler command.
# Each host is built from a copy of examples/demo outside the tree, so that
# nothing but the prefix can serve its includes, and runs on the headless
# screen. No installed file may name the source or build tree.
set -eu
cd "$(dirname "$0")/.."
tree="$PWD"
cmake -S . -B build/install -DCMAKE_BUILD_TYPE=Release \
      -DZARN_BUILD_TESTS=OFF -DZARN_BUILD_BENCH=OFF >/dev/null
cmake --build build/install -j "$(nproc)" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install build/install --prefix "$prefix" >/dev/null
if grep -rlaF "$tree" "$prefix"; then
    echo "install-check: the installed files above name $tree" >&2
    exit 1
fi
cp -r examples/demo "$work/demo"

# Runs the host built in folder $1, quietly unless it fails.
run_host() {
    if ! "$1/zarn_demo" >"$1/run.log" 2>&1; then
        cat "$1/run.log" >&2
        echo "install-check: the demo host built in $1 failed" >&2
        exit 1
    fi
}

# With find_package: the demo's own CMakeLists.
cmake -S "$work/demo" -B "$work/find_package" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
if ! grep -q "^ZarnFrame_DIR:PATH=$prefix/" "$work/find_package/CMakeCache.txt"; then
    echo "install-check: find_package(ZarnFrame) found a package outside $prefix" >&2
    exit 1
fi
cmake --build "$work/find_package" -j "$(nproc)" >/dev/null
run_host "$work/find_package"

# With pkg-config: compile and link from its flags, and protect the
# templates with the installed zarnprotect into the folder the host reads.
host="$work/pkg-config"
export PKG_CONFIG_PATH="$(dirname "$(find "$prefix" -name zarnframe.pc)")"
flags=$(pkg-config --cflags --libs zarnframe zarntestharness)
libdir=$(pkg-config --variable=libdir zarnframe)
zarnprotect=$(pkg-config --variable=zarnprotect zarnframe)
mkdir -p "$host"
# shellcheck disable=SC2086 # the flags are words
g++ -std=c++17 -O2 -DDEMO_RESOURCE_FOLDER="\"$host/resources/\"" \
    -DDEMO_PICTURE="\"$host/zarn_demo.png\"" -o "$host/zarn_demo" "$work"/demo/*.cpp \
    $flags -Wl,-rpath,"$libdir"
cp -r "$work/demo/resources" "$host/resources"
find "$host/resources" -name '*.xml' -exec sh -c 'mv "$1" "${1%.xml}.xdat"' sh {} \;
"$zarnprotect" --quiet "$host/resources"
run_host "$host"

if grep -rlaF "$tree" "$work/find_package" "$host"; then
    echo "install-check: the host builds above name $tree" >&2
    exit 1
fi
echo "install-check: the demo host built and ran against the installed library with find_package and with pkg-config"
