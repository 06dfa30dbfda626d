#!/bin/sh
# Installs the Debian packages the build needs, when any is missing.
set -eu

PACKAGES="cmake pkg-config g++ libtinyxml-dev libpixman-1-dev libfreetype-dev \
libfontconfig-dev fontconfig fonts-dejavu-core fonts-wqy-microhei libpng-dev \
libjpeg-dev libgif-dev googletest libgtest-dev libgmock-dev libbenchmark-dev locales"
# clang with its sanitizer and libFuzzer run-times, for the fuzz targets.
PACKAGES="$PACKAGES clang libclang-rt-14-dev"

missing=""
for package in $PACKAGES; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $package" ;;
    esac
done

[ -z "$missing" ] && exit 0

command="apt-get install -y --no-install-recommends$missing"
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get update && $command" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -q
$command
