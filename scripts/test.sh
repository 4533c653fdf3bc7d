#!/usr/bin/env bash
# Builds the library and runs its tests, installing missing Debian packages first.
#
# Usage: scripts/test.sh [host|arm|sanitize] [ctest options]
source "$(dirname "$0")/common.sh"

preset=${1:-host}
build_preset "$preset"
ctest --preset "$preset" --parallel "$(nproc)" "${@:2}"
