#!/usr/bin/env bash
# wine-checks.sh -- runs the Windows build under wine and holds its results against the Linux
# build: the unit tests, exports of the sample card and of a 20,000-receipt journal compared
# with the Linux exports and checked by the Linux tools, a Linux export verified by the Windows
# program, the wizard's first page as a screenshot, its appearances' contrast on Windows' own
# style, the wizard's other test classes, and the installer installed and uninstalled.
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
# No prompts for the .NET and HTML engines of wine on a fresh prefix.
# No .desktop entries or menus from the installer: wine writes those into the real home.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
export TZ=Europe/Berlin LC_ALL=C.UTF-8 LANG=C.UTF-8
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_DATA_HOME=$WORK/home/.local/share
export XDG_CACHE_HOME=$WORK/home/.cache
mkdir -p "$HOME"
# Windows programs get German regional settings (wine takes them from the locale), as a German
# shop's Windows has and as the Linux programs use by default. The locale also gives wine the
# code page of the Unix file names: without it installed wine falls back to ASCII names, and
# every file name with an umlaut fails. A machine without it gets a private one.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  mkdir -p "$WORK/locale"
  if localedef -i de_DE -f UTF-8 "$WORK/locale/de_DE.UTF-8" >/dev/null 2>&1 ||
     [ -f "$WORK/locale/de_DE.UTF-8/LC_CTYPE" ]; then
    export LOCPATH=$WORK/locale  # C.UTF-8 of the Linux programs is built into the C library
  else
    failed "no German UTF-8 locale (localedef -i de_DE -f UTF-8 failed): file names with umlauts and the German formats cannot be tested"
  fi
fi
WINE_LOCALE=(env LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8)
wine() { LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 command wine "$@"; }
export -f wine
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
run_wine() { timeout -k 10 "${WINE_RUN_TIMEOUT:-600}" "${WINE_LOCALE[@]}" wine "$@" </dev/null; }
winpath() { winepath -w "$1" 2>/dev/null; }

# --- unit tests --------------------------------------------------------------------------------
# All test programs at once, each with a time limit. Cases listed in wine-known-failures.txt are
# left out, each named with its reason; every other case must pass.
LOGS=$WIN/wine-checks
rm -rf "$LOGS"
mkdir -p "$LOGS"
KNOWN=$ROOT/tests/windows/wine-known-failures.txt
pids=()
for t in util app log codes receipt analyzer run verify cli; do
  exe=$WIN/bin/test_$t.exe
  [ -f "$exe" ] || continue
  filter=$(sed -n "s/^test_$t[[:space:]]\+\([^[:space:]]\+\).*/\1/p" "$KNOWN" 2>/dev/null |
    paste -sd: -)
  (cd "$WORK" && timeout -k 10 "${WINE_TEST_TIMEOUT:-300}" "${WINE_LOCALE[@]}" wine "$exe" ${filter:+--gtest_filter=-$filter} \
    </dev/null >"$LOGS/test_$t.log" 2>&1
   echo "exit status $?" >>"$LOGS/test_$t.log") &
  pids+=($!)
done
started=$SECONDS
wait "${pids[@]}"
echo "unit tests under wine took $((SECONDS - started)) s (logs in $LOGS)"
for t in util app log codes receipt analyzer run verify cli; do
  log=$LOGS/test_$t.log
  if [ ! -f "$log" ]; then
    failed "test_$t.exe was not built"
    continue
  fi
  summary="$(grep -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$log" | head -n1), $(tr -d '\r' <"$log" | grep -c '^\[  SKIPPED \] .* ([0-9]* ms)$') skipped"
  if grep -q '^exit status 0$' "$log"; then
    ok "test_$t.exe ($summary)"
  elif grep -q '^exit status 124$' "$log"; then
    failed "test_$t.exe did not end within its time; last case: $(grep '^\[ RUN' "$log" | tail -n1)"
  else
    failed "test_$t.exe ($summary):"
    grep '^\[  FAILED  \] [A-Za-z]' "$log" | tr -d '\r' | sed 's/ (.*//; s/^\[  FAILED  \]/  failed:/' | sort -u
  fi
  # Skipped cases say why (links and junctions wine cannot make).
  tr -d '\r' <"$log" | grep -A1 'Skipped$' | grep -v '^\[\|Skipped$\|^--' | sort -u |
    sed 's/^/  skip reason: /' | head -n 5
done
while read -r prog name reason; do
  case "$prog" in test_*) echo "skipped: $prog $name: $reason" ;; esac
done < <(grep -v '^#' "$KNOWN" 2>/dev/null)

# --- exports: Windows against Linux ----------------------------------------------------------
settings() { # DATA_DIR: the archive password as a setting, as a user sets it
  mkdir -p "$1"
  printf '[CONVERT]\r\nArchivePassword=%s\r\n' "$PASSWORD" >"$1/jornavo.ini"
}

# normalize FILE SOURCE OUT DATA: log text without times, durations and the fingerprint, and
# with the run's folders as names, so only what the run did remains.
normalize() {
  perl -pe '
    BEGIN { ($src, $out, $data) = @ARGV[1..3]; splice(@ARGV, 1, 3); }
    s/\[\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\]//g;
    s/\d\d\.\d\d\.\d{4} \d\d:\d\d(:\d\d)?/DATETIME/g;
    s/(Dauer|Duration): \d\d:\d\d:\d\d/$1: DURATION/g;
    # The fingerprint covers the archives, whose bytes hold their times.
    s/(SHA256SUMS\)?: )[0-9a-f]{64}/$1FINGERPRINT/g;
    for my $p ([$src, "SOURCE"], [$out, "OUTPUT"], [$data, "DATA"]) {
      my ($from, $to) = @$p;
      s/\Q$from\E([^"&<]*)/my $rest = $1; $rest =~ tr{\\}{\/}; "$to$rest"/ge;
    }
    # Folders inside the export are named with the separator of the system.
    s/"(RawData[^"]*)"/my $p = $1; $p =~ tr{\\}{\/}; "\"$p\""/ge;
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
  # The log, the report and the list that names them hold times and folders: compared above.
  diff -r -x gobdlog.txt -x pruefprotokoll.html -x SHA256SUMS "$WORK/$name-lo-plain" \
    "$WORK/$name-wo-plain" >/dev/null ||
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
              >"$LOGS/$name-$f.diff"; then
      echo "  $f differs beyond times and folders:"; head -n 20 "$LOGS/$name-$f.diff"
      problem=1
    fi
  done
  if ! diff <(cat "$ldata"/logs/*/*.log | normalize /dev/stdin "$lsrc" "$lo" "$ldata") \
            <(cat "$wdata"/logs/*/*.log | normalize /dev/stdin "${wsrc_w%\\}" "${wo_w%\\}" \
              "${wdata_w%\\}") >"$LOGS/$name-session.diff"; then
    echo "  the session log differs beyond times and folders:"; head -n 20 "$LOGS/$name-session.diff"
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
  # Both exports in folders of the same name: the check report names its folder.
  mkdir -p "$WORK/linux" "$WORK/windows"
  "$LINUX/bin/jornavo-cli" convert --data-dir "$WORK/$name-ldata" --output "$WORK/linux/$name" \
    "$src" >"$WORK/$name-linux.log" 2>&1 || lstatus=$?
  started=$SECONDS
  (cd "$WORK" && run_wine "$WIN/bin/jornavo-cli.exe" convert \
    --data-dir "$(winpath "$WORK/$name-wdata")" --output "$(winpath "$WORK/windows/$name")" \
    "$(winpath "$src")") >"$WORK/$name-windows.log" 2>&1 || wstatus=$?
  echo "  $name: jornavo-cli.exe convert took $((SECONDS - started)) s under wine (exit $wstatus)"
  if [ "$lstatus" -ne 0 ] || [ "$wstatus" -ne 0 ]; then
    failed "$name: convert exit status Linux $lstatus, Windows $wstatus"
    tail -n 15 "$WORK/$name-windows.log"
    return 1
  fi
  compare_exports "$name" "$WORK/linux/$name" "$WORK/windows/$name" "$src" "$src" \
    "$WORK/$name-ldata" "$WORK/$name-wdata"
  linux_checks "$name" "$WORK/windows/$name" "$WORK/$name-ldata"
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
  if [ -d "$WORK/linux/sample" ] &&
     (cd "$WORK" && run_wine "$WIN/bin/jornavo-cli.exe" verify \
       --data-dir "$(winpath "$WORK/sample-wdata")" "$(winpath "$WORK/linux/sample")") \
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

# The wizard's five appearances on Windows' own style, drawn by the windows platform on the X
# server: texts, check boxes, arrows and focus frames as readable as on Linux.
if [ -z "${DISPLAY:-}" ]; then
  skipped "wizard appearances under wine: no X server (Xvfb is not installed)"
elif [ ! -f "$WIN/bin/test_ui.exe" ]; then
  failed "wizard appearances under wine: test_ui.exe was not built"
else
  report=$LOGS/test_ui-contrast.txt
  (cd "$WORK" && WINEQT_QPA_PLATFORM=windows timeout -k 10 300 "${WINE_LOCALE[@]}" \
    wine "$WIN/bin/test_ui.exe" TestContrast -- -o "$(winpath "$report"),txt" \
    </dev/null >/dev/null 2>&1)
  status=$?
  if [ "$status" -eq 0 ] && grep -q '^Totals: [0-9]* passed, 0 failed' "$report"; then
    ok "wizard appearances under wine: $(tr -d '\r' <"$report" | grep '^Totals' | cut -d, -f1-3)"
  else
    failed "wizard appearances under wine (exit status $status):"
    tr -d '\r' <"$report" 2>/dev/null | grep -E '^(FAIL|Totals)' | head -n 10
  fi
fi

# The wizard's test classes on the offscreen platform, each at once with a report of its own.
# Classes listed in wine-known-failures.txt are left out and printed there with their reason.
if [ ! -f "$WIN/bin/test_ui.exe" ]; then
  failed "wizard tests under wine: test_ui.exe was not built"
else
  ui_pids=()
  ui_classes=()
  for cls in TestMessageBox TestAppearance TestSourceSelection TestWizard TestStartup TestRun \
             TestLanguage TestFileDialogs; do
    grep -q "^test_ui[[:space:]]\+$cls[[:space:]]" "$KNOWN" 2>/dev/null && continue
    ui_classes+=("$cls")
    (cd "$WORK" && WINEQT_QPA_PLATFORM=offscreen \
      WINEQT_QPA_FONTDIR="$(winpath /usr/share/fonts/truetype/dejavu)" \
      timeout -k 10 300 "${WINE_LOCALE[@]}" wine "$WIN/bin/test_ui.exe" "$cls" -- \
      -o "$(winpath "$LOGS/test_ui-$cls.txt"),txt" </dev/null >/dev/null 2>&1
     echo "exit status $?" >"$LOGS/test_ui-$cls.status") &
    ui_pids+=($!)
  done
  wait "${ui_pids[@]}"
  for cls in "${ui_classes[@]}"; do
    report=$LOGS/test_ui-$cls.txt
    if grep -q '^exit status 0$' "$LOGS/test_ui-$cls.status" &&
       grep -q '^Totals: [0-9]* passed, 0 failed' "$report"; then
      ok "wizard tests under wine: $cls ($(tr -d '\r' <"$report" | grep '^Totals' | cut -d, -f1-3))"
    else
      failed "wizard tests under wine: $cls ($(cat "$LOGS/test_ui-$cls.status")):"
      tr -d '\r' <"$report" 2>/dev/null | grep -E '^(FAIL|Totals)' | head -n 10
    fi
  done
fi

# --- installer ----------------------------------------------------------------------------
bash "$ROOT/tests/windows/installer-check.sh" "$WIN/jornavo-setup-$VERSION-x64.exe" "$VERSION"
case $? in
  0) ;;
  77) ;;
  *) failures=$((failures + 1)) ;;
esac

echo "wine checks: $failures failed"
[ "$failures" -eq 0 ]
