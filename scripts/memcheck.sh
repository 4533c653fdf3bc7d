#!/usr/bin/env bash
# Runs the example host on the drawn clip under valgrind's memcheck, and fails on any error it
# reports: a read of memory that was never written, a bad access or a leak.
#
# Usage: scripts/memcheck.sh
source "$(dirname "$0")/common.sh"

install_packages valgrind
build_preset host palm_host draw_clip </dev/null >&2
programs=build/host/examples

# grep fails the run when the hand goes unseen, since then the verifiers' networks ran too little.
"$programs/draw_clip" |
    valgrind --tool=memcheck --error-exitcode=1 --leak-check=full \
        --errors-for-leak-kinds=definite,indirect "$programs/palm_host" --size=320x240 |
    grep palm
