#!/usr/bin/env bash
# Renders the built-in font again, into zr/zr_core/generated/ZR_FontBitmap.cpp.
#
# Usage: tools/font/generate.sh
source "$(dirname "$0")/../../scripts/common.sh"

install_packages python3-pil fonts-dejavu-core
/usr/bin/python3 tools/font/render_font.py /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
    zr/zr_core/generated/ZR_FontBitmap.cpp
