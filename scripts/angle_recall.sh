#!/usr/bin/env bash
# Measures how far from "up" a palm may lean and still be found, on a folder of labelled photographs,
# and prints it as a table for the README. Run it again whenever the models are trained anew.
#
# Usage: scripts/angle_recall.sh FOLDER [options of tools/angle_recall.py]
folder=$(realpath "${1:?Usage: scripts/angle_recall.sh FOLDER}") || exit
source "$(dirname "$0")/common.sh"

install_packages python3-numpy python3-pil
build_preset host korvexvision >/dev/null
tools/angle_recall.py build/host/libkorvexvision.so "$folder" "${@:2}"
