# Shared by the scripts: moves to the project's root, installs packages and builds a preset.
# shellcheck shell=bash

set -euo pipefail
caller_directory=$PWD
cd "$(dirname "${BASH_SOURCE[0]}")/.."
project_root=$PWD

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_packages PACKAGE...: installs those of the Debian packages that are missing.
install_packages() {
    local package missing=()
    for package in "$@"; do
        if [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" != installed ]; then
            missing+=("$package")
        fi
    done
    [ "${#missing[@]}" -gt 0 ] || return 0

    echo "Installing missing Debian packages: ${missing[*]}" >&2
    as_root apt-get update -qq </dev/null >&2
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -qq --no-install-recommends "${missing[@]}" </dev/null >&2
}

# Unpacks libsvm for ARM into build/armhf. apt works on package lists of its own there, so the
# machine's architectures stay as they are.
unpack_arm_libsvm() {
    local root="$PWD/build/armhf" archive
    [ ! -d "$root/usr" ] || return 0

    echo "Downloading libsvm for ARM into $root" >&2
    mkdir -p "$root/apt/lists/partial"
    local apt=(apt-get -qq -o APT::Architecture=armhf -o APT::Architectures=armhf
        -o "Dir::State::Lists=$root/apt/lists" -o "Dir::Cache=$root/apt"
        -o Dir::State::status=/dev/null -o "APT::Sandbox::User=$(id -un)")
    "${apt[@]}" update
    (cd "$root/apt" && "${apt[@]}" download libsvm-dev libsvm3)
    for archive in "$root"/apt/*.deb; do
        dpkg-deb --extract "$archive" "$root/apt/unpacked"
    done
    mv "$root/apt/unpacked/usr" "$root/usr"
    rm -r "$root/apt"
}

# install_toolchain PRESET: installs what building that preset needs.
install_toolchain() {
    local common=(cmake ninja-build googletest)
    local native=(libsvm-dev libsimde-dev)
    # For the example programs that read photographs and write contact sheets.
    local pictures=(libpng-dev libturbojpeg0-dev)
    case "$1" in
        host)
            install_packages "${common[@]}" "${native[@]}" "${pictures[@]}" g++
            ;;
        arm)
            install_packages "${common[@]}" g++-arm-linux-gnueabihf qemu-user
            unpack_arm_libsvm
            ;;
        sanitize)
            install_packages "${common[@]}" "${native[@]}" "${pictures[@]}" \
                clang libclang-rt-dev libc++-dev libc++abi-dev
            ;;
        fuzz)
            install_packages "${common[@]}" "${native[@]}" "${pictures[@]}" clang libclang-rt-dev g++
            ;;
        *)
            echo "Unknown preset '$1'; 'cmake --list-presets' names them." >&2
            return 2
            ;;
    esac
}

# build_preset PRESET [TARGET...]: installs, configures and builds into build/PRESET.
build_preset() {
    local preset=$1
    shift
    install_toolchain "$preset"
    cmake --preset "$preset" --log-level=WARNING >/dev/null
    cmake --build --preset "$preset" --target "${@:-all}"
}

# run_built PRESET PROGRAM [ARGUMENT...]: runs a program of that preset, emulated if need be.
run_built() {
    if [ "$1" = arm ]; then "$project_root/scripts/run_arm.sh" "${@:2}"; else "${@:2}"; fi
}
