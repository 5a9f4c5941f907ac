#!/usr/bin/env bash
# render-report.sh -- converts the sample card and a generated journal with gaps, and renders each
# run's check report (pruefprotokoll.html) to docs/screenshots/check-report-*.png, and prints it
# to A4 as a PDF (docs/screenshots/check-report-*.pdf is not kept; its first two pages become
# check-report-*-a4-N.png, so the print layout is seen too).
#   tools/render-report.sh [BUILD_DIR]   (default: build; needs Debian's chromium and
#   poppler-utils packages)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
cmake --build "$BUILD_DIR" --target jornavo-cli jornavo-benchgen >/dev/null
cli="$BUILD_DIR/bin/jornavo-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=${TZ:-Europe/Berlin}

render() {  # render HTML PNG
  local sandbox=()
  [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)  # chromium refuses to run as root otherwise
  chromium --headless --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync "${sandbox[@]}" \
    --user-data-dir="$work/profile-$(basename "$2")" --hide-scrollbars \
    --window-size=900,2200 --screenshot="$2" "file://$1" >/dev/null 2>&1
  echo "$2"
  # The A4 print, as an auditor's printer gets it: header, page numbers, calendar width.
  local pdf="$work/$(basename "$2" .png).pdf"
  chromium --headless --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync "${sandbox[@]}" \
    --user-data-dir="$work/profile-pdf-$(basename "$2")" --no-pdf-header-footer \
    --print-to-pdf="$pdf" "file://$1" >/dev/null 2>&1
  pdftoppm -png -r 60 -f 1 -l 2 "$pdf" "${2%.png}-a4"
  echo "$pdf ($(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}') pages): ${2%.png}-a4-*.png"
  [ -z "${KEEP_PDF:-}" ] || cp "$pdf" "$KEEP_PDF/"
}

# The card is copied first, so the report names a neutral path rather than this checkout's.
cp -r samples/sdcard "$work/sdcard"
"$cli" convert --data-dir "$work/data" --output "$work/sample" "$work/sdcard" >/dev/null 2>&1 || true
render "$work/sample/pruefprotokoll.html" docs/screenshots/check-report-sample.png

mkdir -p "$work/gaps/KORAX/EJ/ECR007"
"$BUILD_DIR/bin/jornavo-benchgen" --receipts 20000 --seed 7 \
  --output "$work/gaps/KORAX/EJ/ECR007/EJFILE.SDA" >/dev/null
"$cli" convert --data-dir "$work/data" --output "$work/gaps-export" "$work/gaps" >/dev/null 2>&1 || true
render "$work/gaps-export/pruefprotokoll.html" docs/screenshots/check-report-gaps.png
