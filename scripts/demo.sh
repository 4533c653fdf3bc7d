#!/usr/bin/env bash
# Builds the library and the example host, installing missing Debian packages first, and runs the
# host on a drawn clip, on pictures (JPEG, PNG or PGM, of any size), or on the raw frames of standard
# input. It prints the palms, then where the frames with the rectangles drawn and a PNG contact sheet
# of them are. The build's output goes to a log. PRESET=arm runs the ARM build under qemu.
#
# Usage: [PRESET=host|arm|sanitize] scripts/demo.sh [--palm_host-option...] [PICTURE...]
source "$(dirname "$0")/common.sh"

preset=${PRESET:-host}
frames=$project_root/build/$preset/demo
sheet=$frames/contact-sheet.png
log=$project_root/build/demo-$preset.log
# Tiles on the contact sheet, at most.
sheet_tiles=12

# build_quietly PRESET TARGET...: builds into the log, and shows the log's tail if that fails.
build_quietly() {
    if ! build_preset "$@" </dev/null >>"$log" 2>&1; then
        tail -n 25 "$log" >&2
        echo "The build failed; its whole output is in $log." >&2
        exit 1
    fi
}

# make_sheet [FRAME_NUMBER...]: puts the drawn frames with those numbers, or without numbers all of
# them, on the contact sheet, at most sheet_tiles spread evenly, and says where everything is.
make_sheet() {
    local drawn=("$frames"/[0-9]*.pgm) candidates=() chosen=() step i number
    for number in "$@"; do
        candidates+=("$(printf '%s/%06d.pgm' "$frames" "$number")")
    done
    [ $# -gt 0 ] || candidates=("${drawn[@]}")
    step=$(((${#candidates[@]} + sheet_tiles - 1) / sheet_tiles))
    for ((i = step - 1; i < ${#candidates[@]}; i += step)); do
        chosen+=("${candidates[i]}")
    done
    "$project_root/build/host/examples/contact_sheet" "$sheet" "${chosen[@]}"
    echo "The frames, with the rectangles drawn, are in $frames;" \
        "${#chosen[@]} of the ${#drawn[@]} are on the contact sheet${1:+, those of the reports}:" >&2
    echo "$sheet" >&2
}

mkdir -p build
: >"$log"
echo "Building build/$preset; the output goes to $log." >&2
if [ "$preset" = host ]; then
    build_quietly host palm_host draw_clip picture_to_grey contact_sheet
else
    build_quietly "$preset" palm_host draw_clip
    build_quietly host picture_to_grey contact_sheet
fi
programs=$project_root/build/$preset/examples
rm -rf "$frames"
mkdir -p "$frames/pictures"

options=()
pictures=()
for argument in "$@"; do
    if [[ $argument == -* ]]; then options+=("$argument"); else pictures+=("$argument"); fi
done

if [ ${#pictures[@]} -gt 0 ]; then
    # Each picture as a grey frame, and the host's answers under the pictures' own names.
    cd "$caller_directory"
    grey=()
    for picture in "${pictures[@]}"; do
        grey+=("$(printf '%s/pictures/%06d.pgm' "$frames" $((${#grey[@]} + 1)))")
        "$project_root/build/host/examples/picture_to_grey" "$picture" "${grey[-1]}" >&2
    done
    run_built "$preset" "$programs/palm_host" "${options[@]}" --draw="$frames" "${grey[@]}" |
        awk 'NR == FNR { name[FNR] = $0; next } { sub(/^[^:]*: /, ""); print name[FNR] ": " $0 }' \
            <(printf '%s\n' "${pictures[@]}") -
    make_sheet
elif [ ${#options[@]} -gt 0 ]; then
    cd "$caller_directory"
    run_built "$preset" "$programs/palm_host" "${options[@]}"
else
    # grep fails the demo when the hand goes unseen. A drawn rectangle stays for the five frames
    # after its report, while the palm moves on, so the sheet shows the frames of the reports.
    run_built "$preset" "$programs/draw_clip" |
        run_built "$preset" "$programs/palm_host" --size=320x240 --draw="$frames" | grep palm |
        tee "$frames/reports.txt"
    mapfile -t reported < <(sed -n 's/^frame \([0-9]*\):.*/\1/p' "$frames/reports.txt")
    make_sheet "${reported[@]}"
fi
