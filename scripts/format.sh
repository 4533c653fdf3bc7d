#!/usr/bin/env bash
# Formats the hand-written C and C++ sources; with --check, only fails on those that are not
# formatted.
#
# Usage: scripts/format.sh [--check]
source "$(dirname "$0")/common.sh"

install_packages clang-format git
if [ "${1:-}" = --check ]; then mode=(--dry-run --Werror); else mode=(-i); fi
git ls-files -z --cached --others --exclude-standard '*.c' '*.cpp' '*.h' ':!*generated/*' |
    xargs -0 -n 32 -P "$(nproc)" clang-format "${mode[@]}"
