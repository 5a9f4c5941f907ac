#!/usr/bin/env bash
# render-pages.sh -- renders every wizard page in German and English to docs/screenshots/*.png.
#   tools/render-pages.sh [BUILD_DIR]   (default: build; the wizard must be built with the UI on)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
cmake --build "$BUILD_DIR" --target jornavo-render-pages
card=()
# The bundled sample card gives the log page a real conversion; without it empty files are listed.
[ -d samples/sdcard/KORAX ] && card=("$(pwd)/samples/sdcard/KORAX")
QT_QPA_PLATFORM=offscreen TZ=${TZ:-Europe/Berlin} \
  "$BUILD_DIR/bin/jornavo-render-pages" docs/screenshots "${card[@]}"
