#!/usr/bin/env bash
# Scores the library on a folder of labelled photographs, and fails below the accuracy it promises.
#
# Usage: scripts/score.sh FOLDER [options of tools/score_palms.py]
folder=$(realpath "${1:?Usage: scripts/score.sh FOLDER}") || exit
source "$(dirname "$0")/common.sh"

install_packages python3-numpy python3-pil
build_preset host korvexvision
tools/score_palms.py build/host/libkorvexvision.so "$folder" \
    --min-palm 95 --max-gesture 2 --max-empty 0.5 --max-angle-error 10 "${@:2}"
