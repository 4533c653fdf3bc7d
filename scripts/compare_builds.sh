#!/usr/bin/env bash
# Checks that the ARM build reports exactly the palms that this machine's build does: on the drawn
# clip, and on every tenth picture in FOLDER's subfolders.
#
# Usage: scripts/compare_builds.sh [FOLDER]
folder=${1:+$(realpath "$1")}
source "$(dirname "$0")/common.sh"

work=$(mktemp -d)
trap 'rm -r "$work"' EXIT

compare() {
    PRESET=host scripts/demo.sh "$@" >"$work/host"
    PRESET=arm scripts/demo.sh "$@" >"$work/arm"
    diff "$work/host" "$work/arm"
    echo "Both builds give the same $(wc -l <"$work/arm") answers."
}

compare
if [ -n "$folder" ]; then
    install_packages python3-pil
    /usr/bin/python3 - "$folder" "$work" <<'END'
import pathlib, sys
from PIL import Image
for path in sorted(pathlib.Path(sys.argv[1]).glob("*/*.jpg"))[::10]:
    Image.open(path).convert("L").save(f"{sys.argv[2]}/{path.parent.name}-{path.stem}.pgm")
END
    compare "$work"/*.pgm
fi
