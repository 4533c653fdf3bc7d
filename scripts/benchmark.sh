#!/usr/bin/env bash
# Builds and runs the benchmarks, installing missing Debian packages first. FOLDER holds pictures in
# the subfolders palm, gesture and empty; without it the frames are drawn.
#
# Usage: scripts/benchmark.sh [FOLDER] [Google Benchmark's options]
source "$(dirname "$0")/common.sh"

install_packages libbenchmark-dev libopencv-{imgcodecs,imgproc,objdetect}-dev opencv-data
install_toolchain host
cmake --preset host --log-level=WARNING -DKORVEX_BUILD_BENCHMARKS=ON >/dev/null
build_preset host korvex_benchmarks
cd "$caller_directory"
"$project_root/build/host/benchmarks/korvex_benchmarks" "$@"
