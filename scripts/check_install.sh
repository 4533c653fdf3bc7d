#!/usr/bin/env bash
# Installs the library into a temporary folder, builds the example host against that copy through
# CMake and through pkg-config, and runs both on the drawn clip.
source "$(dirname "$0")/common.sh"

install_packages pkgconf
build_preset host korvexvision
work=$(mktemp -d)
trap 'rm -r "$work"' EXIT
cmake --install build/host --prefix "$work/prefix" >/dev/null

cmake -S examples -B "$work" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work" >/dev/null

PKG_CONFIG_PATH=$(dirname "$(find "$work/prefix" -name korvexvision.pc)")
export PKG_CONFIG_PATH
read -ra flags < <(pkg-config --cflags --libs korvexvision)
g++ -std=c++17 examples/{palm_host,GreyFrame}.cpp -o "$work/palm_host_pc" "${flags[@]}" \
    -Wl,-rpath,"$(pkg-config --variable=libdir korvexvision)"

for host in palm_host palm_host_pc; do
    "$work/draw_clip" | "$work/$host" --size=320x240 | grep palm >/dev/null
done
echo "The installed copy works through CMake and through pkg-config."
