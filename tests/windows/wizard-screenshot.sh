#!/usr/bin/env bash
# wizard-screenshot.sh -- starts jornavo.exe under wine on the X server in DISPLAY, waits for its
# main window (titled with the application title and the version) and saves that window as PNG.
#
#   wizard-screenshot.sh JORNAVO_EXE VERSION DATA_DIR [SCREENSHOT.png]
#
# Exit status 0 when the window appeared (and was saved), 77 when a tool is missing, else 1.
set -u
exe=${1:?usage: wizard-screenshot.sh JORNAVO_EXE VERSION DATA_DIR [SCREENSHOT.png]}
version=${2:?}
data=${3:?}
shot=${4:-}
title="KORAX TR-GoBD $version"
if [ -z "${DISPLAY:-}" ]; then
  echo "skipped: wizard under wine: no X server (Xvfb is not installed)"; exit 77
fi
for tool in xwininfo xwd xwdtopnm pnmtopng; do
  command -v "$tool" >/dev/null ||
    { echo "skipped: wizard under wine: $tool is not installed"; exit 77; }
done
[ -f "$exe" ] || { echo "FAILED: $exe was not built"; exit 1; }
mkdir -p "$data"
wine "$exe" --data-dir "$(winepath -w "$data")" </dev/null >"$data/wizard.out" 2>&1 &
pid=$!
window=
for _ in $(seq 1 150); do
  window=$(xwininfo -root -tree 2>/dev/null | grep "\"$title\"" | awk '{print $1}' | head -n1)
  [ -n "$window" ] && break
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "FAILED: wizard under wine: no window titled \"$title\" appeared"
  xwininfo -root -tree 2>/dev/null | grep '"' | head -n 10
  tail -n 10 "$data/wizard.out"
  kill "$pid" 2>/dev/null
  exit 1
fi
# Give the first page time to draw before it is taken.
sleep 3
status=0
if [ -n "$shot" ]; then
  if xwd -id "$window" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$shot.tmp" 2>/dev/null &&
     [ -s "$shot.tmp" ]; then
    mv "$shot.tmp" "$shot"
    echo "ok: wizard under wine: window \"$title\", first page saved as $shot"
  else
    rm -f "$shot.tmp"
    echo "FAILED: wizard under wine: the window could not be saved"
    status=1
  fi
else
  echo "ok: wizard under wine: window \"$title\" appeared"
fi
# Closing the window asks nothing on the first page; a stuck program is ended.
wine taskkill /im "$(basename "$exe")" </dev/null >/dev/null 2>&1
for _ in $(seq 1 25); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit "$status"
