#!/usr/bin/env bash
# wine-checks.sh -- runs the Windows build under wine and holds its results against the Linux
# build: the unit tests, exports of the sample card and of a 20,000-receipt journal compared
# with the Linux exports and checked by the Linux tools, a Linux export verified by the Windows
# program, the wizard's first page as a screenshot, and the installer installed and uninstalled.
#
#   tests/windows/wine-checks.sh LINUX_BUILD WINDOWS_BUILD [SCREENSHOT.png]
#
# Every check prints "ok:", "FAILED:" or "skipped: <why>"; the exit status is 1 when one failed.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
LINUX=$(cd "${1:?usage: wine-checks.sh LINUX_BUILD WINDOWS_BUILD [SCREENSHOT.png]}" && pwd)
WIN=$(cd "${2:?usage: wine-checks.sh LINUX_BUILD WINDOWS_BUILD [SCREENSHOT.png]}" && pwd)
SCREENSHOT=${3:-}
VERSION=$("$LINUX/bin/jornavo-cli" --version | grep -o '[0-9][0-9.]*' | head -n1)
PASSWORD=Wine-Pruefung-2026

failures=0
ok() { echo "ok: $*"; }
failed() { echo "FAILED: $*"; failures=$((failures + 1)); }
skipped() { echo "skipped: $*"; }

WORK=$(mktemp -d)
export WINEPREFIX=$WORK/wineprefix WINEDEBUG=-all WINEARCH=win64
# No prompts for wine's .NET and HTML engines on a fresh prefix.
export WINEDLLOVERRIDES="mscoree=;mshtml="
export TZ=Europe/Berlin LC_ALL=C.UTF-8 LANG=C.UTF-8
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_DATA_HOME=$WORK/home/.local/share
export XDG_CACHE_HOME=$WORK/home/.cache
mkdir -p "$HOME"
stop_wine() { wineserver -k >/dev/null 2>&1 || true; }
trap 'stop_wine; rm -rf "$WORK"' EXIT

# A real X server for the wizard, up before wine's desktop process starts so that it draws there.
if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
  [ -s "$WORK/display" ] && export DISPLAY=:$(head -n1 "$WORK/display")
fi
stop_all() { stop_wine; [ -z "${XVFB_PID:-}" ] || kill "$XVFB_PID" 2>/dev/null; rm -rf "$WORK"; }
trap stop_all EXIT

# One server for all programs: a cold start costs seconds per process. Its helpers must not
# inherit this script's output, or whoever reads it waits for them.
started=$SECONDS
wineserver -p </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1
echo "wine prefix ready in $((SECONDS - started)) s"

# wine PROGRAM ARGS...: runs a Windows program with its exit status, stdin closed.
run_wine() { wine "$@" </dev/null; }
winpath() { winepath -w "$1" 2>/dev/null; }

# --- unit tests --------------------------------------------------------------------------------
for t in util app log codes receipt analyzer run verify; do
  exe=$WIN/bin/test_$t.exe
  if [ ! -f "$exe" ]; then
    failed "test_$t.exe was not built"
    continue
  fi
  started=$SECONDS
  if (cd "$WORK" && run_wine "$exe" --gtest_brief=1 >"$WORK/test_$t.log" 2>&1); then
    ok "test_$t.exe ($(grep -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$WORK/test_$t.log" |
      head -n1), $(grep -c '^\[  SKIPPED' "$WORK/test_$t.log") skipped, $((SECONDS - started)) s)"
  else
    failed "test_$t.exe; its output:"
    grep -v '^\[       OK' "$WORK/test_$t.log" | tail -n 40
  fi
  # Skipped cases say why (links and junctions wine cannot make).
  grep -A1 '^\[  SKIPPED' "$WORK/test_$t.log" | grep -v '^\[  SKIPPED\|^--' | sort -u |
    sed 's/^/  skip reason: /' | head -n 5
done

# --- exports: Windows against Linux ----------------------------------------------------------
settings() { # DATA_DIR: the archive password as a setting, as a user sets it
  mkdir -p "$1"
  printf '[CONVERT]\r\nArchivePassword=%s\r\n' "$PASSWORD" >"$1/jornavo.ini"
}

# normalize FILE SOURCE OUT DATA: log text without times and with the run's folders as names,
# so only what the run did remains.
normalize() {
  perl -pe '
    BEGIN { ($src, $out, $data) = @ARGV[1..3]; splice(@ARGV, 1, 3); }
    s/\[\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\]//g;
    s/\d\d\.\d\d\.\d{4} \d\d:\d\d(:\d\d)?/DATETIME/g;
    for my $p ([$src, "SOURCE"], [$out, "OUTPUT"], [$data, "DATA"]) {
      my ($from, $to) = @$p;
      s/\Q$from\E([^"&<]*)/my $rest = $1; $rest =~ tr{\\}{\/}; "$to$rest"/ge;
    }
  ' "$@"
}

# compare_exports NAME LINUX_OUT WINDOWS_OUT LINUX_SRC WINDOWS_SRC LDATA WDATA
compare_exports() {
  local name=$1 lo=$2 wo=$3 lsrc=$4 wsrc=$5 ldata=$6 wdata=$7 problem=0 f
  if ! diff <(cd "$lo" && find . -type f | sort) <(cd "$wo" && find . -type f | sort); then
    failed "$name: the Windows export holds other files than the Linux one"
    return
  fi
  # Byte for byte: everything but the archives (times inside), the logs and the report.
  while IFS= read -r f; do
    case "$f" in
      *.dtu | ./gobdlog.txt | ./pruefprotokoll.html | ./SHA256SUMS) continue ;;
    esac
    cmp -s "$lo/$f" "$wo/$f" || { echo "  differs: $f"; problem=1; }
  done < <(cd "$lo" && find . -type f | sort)
  # The archives' contents, decrypted by the Linux program.
  for side in lo wo; do
    local dir=${!side}
    "$LINUX/bin/jornavo-cli" extract --data-dir "$ldata" "$dir" --to "$WORK/$name-$side-plain" \
      >"$WORK/$name-$side-extract.log" 2>&1 || {
      echo "  extract of the $side export failed:"; tail -n 5 "$WORK/$name-$side-extract.log"
      problem=1
    }
  done
  diff -r "$WORK/$name-lo-plain" "$WORK/$name-wo-plain" >/dev/null ||
    { echo "  the decrypted archive contents differ"; problem=1; }
  # Checksums of every file whose bytes are the same on both systems.
  diff <(grep -v '\.dtu$\|gobdlog\.txt$\|pruefprotokoll\.html$' "$lo/SHA256SUMS") \
       <(grep -v '\.dtu$\|gobdlog\.txt$\|pruefprotokoll\.html$' "$wo/SHA256SUMS") >/dev/null ||
    { echo "  SHA256SUMS differs"; problem=1; }
  # Log and report: the same entries once times and folders are taken out.
  local wsrc_w wo_w wdata_w
  wsrc_w=$(winpath "$wsrc"); wo_w=$(winpath "$wo"); wdata_w=$(winpath "$wdata")
  for f in gobdlog.txt pruefprotokoll.html; do
    if ! diff <(normalize "$lo/$f" "$lsrc" "$lo" "$ldata") \
              <(normalize "$wo/$f" "${wsrc_w%\\}" "${wo_w%\\}" "${wdata_w%\\}") \
              >"$WORK/$name-$f.diff"; then
      echo "  $f differs beyond times and folders:"; head -n 20 "$WORK/$name-$f.diff"
      problem=1
    fi
  done
  if ! diff <(cat "$ldata"/logs/*/*.log | normalize /dev/stdin "$lsrc" "$lo" "$ldata") \
            <(cat "$wdata"/logs/*/*.log | normalize /dev/stdin "${wsrc_w%\\}" "${wo_w%\\}" \
              "${wdata_w%\\}") >"$WORK/$name-session.diff"; then
    echo "  the session log differs beyond times and folders:"; head -n 20 "$WORK/$name-session.diff"
    problem=1
  fi
  if [ "$problem" -eq 0 ]; then
    ok "$name: the Windows export equals the Linux export (bytes, archive contents, logs)"
  else
    failed "$name: the Windows export differs from the Linux export"
  fi
}

# linux_checks NAME EXPORT: the Linux program, xmllint, 7-Zip and bsdtar accept the export.
linux_checks() {
  local name=$1 out=$2 data=$3 problem=0 dtu
  "$LINUX/bin/jornavo-cli" verify --data-dir "$data" "$out" >"$WORK/$name-verify.log" 2>&1 ||
    { echo "  Linux jornavo-cli verify:"; tail -n 10 "$WORK/$name-verify.log"; problem=1; }
  (cd "$out" && xmllint --valid --noout index.xml) >"$WORK/$name-xmllint.log" 2>&1 ||
    { echo "  xmllint --valid:"; head -n 10 "$WORK/$name-xmllint.log"; problem=1; }
  for dtu in "$out"/*.dtu; do
    [ -f "$dtu" ] || continue
    7zz t -p"$PASSWORD" "$dtu" >"$WORK/$name-7zz.log" 2>&1 ||
      { echo "  7zz t $(basename "$dtu"):"; tail -n 5 "$WORK/$name-7zz.log"; problem=1; }
    bsdtar -xOf "$dtu" --passphrase "$PASSWORD" >/dev/null 2>"$WORK/$name-bsdtar.log" ||
      { echo "  bsdtar $(basename "$dtu"):"; cat "$WORK/$name-bsdtar.log"; problem=1; }
  done
  if [ "$problem" -eq 0 ]; then
    ok "$name: Linux verify, xmllint --valid, 7zz and bsdtar accept the Windows export"
  else
    failed "$name: the Linux tools reject the Windows export"
  fi
}

# convert_both NAME SOURCE: one export per system from the same journals.
convert_both() {
  local name=$1 src=$2 lstatus=0 wstatus=0 started
  settings "$WORK/$name-ldata"
  settings "$WORK/$name-wdata"
  "$LINUX/bin/jornavo-cli" convert --data-dir "$WORK/$name-ldata" --output "$WORK/$name-linux" \
    "$src" >"$WORK/$name-linux.log" 2>&1 || lstatus=$?
  started=$SECONDS
  (cd "$WORK" && run_wine "$WIN/bin/jornavo-cli.exe" convert \
    --data-dir "$(winpath "$WORK/$name-wdata")" --output "$(winpath "$WORK/$name-windows")" \
    "$(winpath "$src")") >"$WORK/$name-windows.log" 2>&1 || wstatus=$?
  echo "  $name: jornavo-cli.exe convert took $((SECONDS - started)) s under wine (exit $wstatus)"
  if [ "$lstatus" -ne 0 ] || [ "$wstatus" -ne 0 ]; then
    failed "$name: convert exit status Linux $lstatus, Windows $wstatus"
    tail -n 15 "$WORK/$name-windows.log"
    return 1
  fi
  compare_exports "$name" "$WORK/$name-linux" "$WORK/$name-windows" "$src" "$src" \
    "$WORK/$name-ldata" "$WORK/$name-wdata"
  linux_checks "$name" "$WORK/$name-windows" "$WORK/$name-ldata"
}

if [ -f "$WIN/bin/jornavo-cli.exe" ]; then
  convert_both sample "$ROOT/samples/sdcard"

  if [ -x "$LINUX/bin/jornavo-benchgen" ]; then
    mkdir -p "$WORK/bench-src"
    "$LINUX/bin/jornavo-benchgen" --receipts 20000 --seed 20 \
      --output "$WORK/bench-src/EJFILE.SDA" >/dev/null
    convert_both bench20000 "$WORK/bench-src"
  else
    skipped "20,000-receipt journal: the Linux build has no jornavo-benchgen"
  fi

  # The Windows program verifies an export the Linux program made.
  if [ -d "$WORK/sample-linux" ] &&
     (cd "$WORK" && run_wine "$WIN/bin/jornavo-cli.exe" verify \
       --data-dir "$(winpath "$WORK/sample-wdata")" "$(winpath "$WORK/sample-linux")") \
       >"$WORK/verify-linux-export.log" 2>&1; then
    ok "jornavo-cli.exe verify passes the Linux export"
  else
    failed "jornavo-cli.exe verify of the Linux export:"
    tail -n 15 "$WORK/verify-linux-export.log"
  fi
else
  failed "jornavo-cli.exe was not built"
fi

# --- the wizard under wine and a real X server ---------------------------------------------
bash "$ROOT/tests/windows/wizard-screenshot.sh" "$WIN/bin/jornavo.exe" "$VERSION" \
  "$WORK/wizard-data" "$SCREENSHOT"
case $? in
  0) ;;
  77) ;;
  *) failures=$((failures + 1)) ;;
esac

# --- installer ----------------------------------------------------------------------------
bash "$ROOT/tests/windows/installer-check.sh" "$WIN/jornavo-setup-$VERSION-x64.exe" "$VERSION"
case $? in
  0) ;;
  77) ;;
  *) failures=$((failures + 1)) ;;
esac

echo "wine checks: $failures failed"
[ "$failures" -eq 0 ]
