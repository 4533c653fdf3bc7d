#!/usr/bin/env bash
# Installs the library and checks what a user gets: the files, the host program in the README built
# with pkg-config, the example host built through CMake, and a C program that includes both
# headers. Each runs on the drawn clip. Under a temporary prefix first, and then, as root, under
# /usr/local in a mount namespace of its own, which leaves the machine's folders as they are.
source "$(dirname "$0")/common.sh"

install_packages pkgconf
build_preset host korvexvision draw_clip
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/host/examples/draw_clip >"$work/clip"

# The README's program, as the README shows it: the first C++ block under "Use it".
awk '/^## Use it/ { section = 1 } inside && /^```$/ { exit }
     inside { print } section && /^```cpp$/ { inside = 1 }' README.md >"$work/host.cpp"
grep -q '^int main' "$work/host.cpp" || { echo "README.md shows no program under 'Use it'" >&2; exit 1; }

# check_prefix PREFIX [LINKER_FLAG...]: checks the copy there, with the hosts built against it.
check_prefix() {
    local prefix=$1 build=$work/build${1//\//-} file
    for file in lib/libkorvexvision.so.1.0.0 share/doc/korvexvision/{MODEL_CARD.md,FONT_LICENSE} \
        share/doc/korvexvision/{LIBSVM_LICENSE,SIMDE_LICENSE}; do
        [ -f "$prefix/$file" ] || { echo "$prefix/$file is missing" >&2; return 1; }
    done
    [ "$(readlink "$prefix/lib/libkorvexvision.so")" = libkorvexvision.so.1 ]

    read -ra flags < <(pkg-config --cflags --libs korvexvision)
    g++ -std=c++17 -Wall -Wextra -Werror "$work/host.cpp" -o "$work/host" "${flags[@]}" "${@:2}"
    gcc -std=c99 -Wall -Wextra -Wpedantic -Wstrict-prototypes -Werror tests/PublicHeadersInC.c \
        -o "$work/c_host" "${flags[@]}" "${@:2}"
    "$work/host" <"$work/clip" | grep palm >/dev/null
    "$work/c_host" >/dev/null

    cmake -S examples -B "$build" -G Ninja >/dev/null
    cmake --build "$build" --target palm_host >/dev/null
    "$build/palm_host" --size=320x240 <"$work/clip" | grep palm >/dev/null
    echo "Installed in $prefix, it works for the README's program, through CMake and from C."
}

prefix=$work/prefix
cmake --install build/host --prefix "$prefix" >/dev/null
PKG_CONFIG_PATH=$prefix/lib/pkgconfig CMAKE_PREFIX_PATH=$prefix \
    check_prefix "$prefix" -Wl,-rpath,"$prefix/lib"

if [ "$(id -u)" -ne 0 ] || ! unshare --mount true 2>/dev/null; then
    echo "Skipped installing in /usr/local, which needs root and mount namespaces."
    exit
fi
# The writes to /etc (the loader's cache) and /usr/local go to overlays in $work.
mkdir -p "$work"/{etc,etc-work,local,local-work}
export work
export -f check_prefix
unshare --mount --propagation private bash -euo pipefail -c '
    mount -t overlay overlay -o "lowerdir=/etc,upperdir=$work/etc,workdir=$work/etc-work" /etc
    mount -t overlay overlay \
        -o "lowerdir=/usr/local,upperdir=$work/local,workdir=$work/local-work" /usr/local
    cmake --install build/host --prefix /usr/local >/dev/null
    check_prefix /usr/local'
