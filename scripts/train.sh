#!/usr/bin/env bash
# Trains the built-in models and rewrites engine/palm/generated. See tools/training/README.md.
#
# Usage: scripts/train.sh DATA_FOLDER [options of tools/training/train.py]
data=$(realpath "${1:?Usage: scripts/train.sh DATA_FOLDER}") || exit
source "$(dirname "$0")/common.sh"

install_packages python3-numpy python3-opencv python3-torch
build_preset host palm_trainer
tools/training/train.py "$data" "${@:2}"
