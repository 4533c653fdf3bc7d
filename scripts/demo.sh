#!/usr/bin/env bash
# Builds the library and the example host, installing missing Debian packages first, and runs the
# host: on a drawn clip, or with the arguments given. PRESET=arm runs the ARM build under qemu.
#
# Usage: [PRESET=host|arm|sanitize] scripts/demo.sh [palm_host arguments]
source "$(dirname "$0")/common.sh"

preset=${PRESET:-host}
build_preset "$preset" palm_host draw_clip </dev/null >&2
programs=$PWD/build/$preset/examples

if [ $# -gt 0 ]; then
    cd "$caller_directory"
    run_built "$preset" "$programs/palm_host" "$@"
else
    frames=build/$preset/demo
    # grep fails the demo when the hand goes unseen.
    run_built "$preset" "$programs/draw_clip" |
        run_built "$preset" "$programs/palm_host" --size=320x240 --draw="$frames" | grep palm
    echo "The frames, with the rectangles drawn, are in $frames." >&2
fi
