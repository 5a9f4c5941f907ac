#!/usr/bin/env bash
# package.sh BUILD_DIR SOURCE_DIR -- makes the Debian package of the build into a temporary
# folder, unpacks it there with dpkg-deb and runs the unpacked programs: the version, and a
# conversion of the sample SD card that must carry the packaged DTD; lintian must find no error.
set -euo pipefail
build=$1
source=$2
command -v dpkg-deb >/dev/null || { echo "dpkg-deb missing"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 || {
  cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/pkg/jornavo_*.deb)
echo "package: $(basename "$deb")"

fail() { echo "FAIL: $*"; exit 1; }

# What a fresh Debian 12 needs to pull in.
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libzip4 libqt6widgets6 libqt6core6 qt6-qpa-plugins libstdc++6; do
  grep -q "\b$dep\b" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/jornavo usr/bin/jornavo-cli usr/share/applications/jornavo.desktop \
            usr/share/icons/hicolor/scalable/apps/jornavo.svg usr/share/jornavo/hilfe.pdf \
            usr/share/jornavo/help.pdf usr/share/jornavo/gdpdu-01-09-2004.dtd \
            usr/share/man/man1/jornavo.1.gz usr/share/man/man1/jornavo-cli.1.gz \
            usr/share/doc/jornavo/copyright usr/share/doc/jornavo/changelog.Debian.gz \
            usr/share/doc/jornavo/README.md; do
  [ -s "$root/$file" ] || fail "$file missing from the package"
done
cmp -s "$root/usr/share/jornavo/gdpdu-01-09-2004.dtd" "$source/data/gdpdu-01-09-2004.dtd" ||
  fail "the packaged DTD differs from the project's"
for page in jornavo jornavo-cli; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q '^\.SH SYNOPSIS' ||
    fail "the manual page $page(1) has no synopsis"
done
# The changelog's newest entry is the package's version; the copyright is machine-readable.
package_version=$(dpkg-deb -f "$deb" Version)
zcat "$root/usr/share/doc/jornavo/changelog.Debian.gz" | head -1 |
  grep -qF "jornavo ($package_version)" || fail "changelog.Debian.gz does not start at $package_version"
head -1 "$root/usr/share/doc/jornavo/copyright" |
  grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"

cli="$root/usr/bin/jornavo-cli"
version=$("$cli" --version)
# The package version is the program's, with the Debian revision after the last hyphen.
[ "$version" = "jornavo-cli ${package_version%-*}" ] || fail "version: $version"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/jornavo" --help | grep -q '^Usage: jornavo' ||
  fail "the packaged wizard does not start"

out="$tmp/out"
"$cli" convert --data-dir "$tmp/data" --output "$out" "$source/samples/sdcard" >"$tmp/run.log" 2>&1 ||
  { cat "$tmp/run.log"; fail "converting the sample card"; }
[ -s "$out/index.xml" ] && [ -s "$out/gobdlog.txt" ] || fail "no index.xml or log in the export"
ls "$out"/*.dtu >/dev/null 2>&1 || fail "no archive in the export"
# The export's DTD comes from the unpacked share/jornavo, found relative to the unpacked program.
cmp -s "$out/gdpdu-01-09-2004.dtd" "$root/usr/share/jornavo/gdpdu-01-09-2004.dtd" ||
  fail "the export does not carry the packaged DTD"
if command -v xmllint >/dev/null; then
  (cd "$out" && xmllint --noout --valid index.xml 2>/dev/null) || fail "index.xml is not valid"
fi
echo "ok: $(ls "$out"/*.dtu | wc -l) archive(s) from the unpacked package"

# Debian's own package checks: an error fails the test, warnings are shown.
if ! command -v lintian >/dev/null; then
  echo "lintian not installed: its checks skipped"
  exit 77
fi
lintian --no-cfg --fail-on error "$deb" >"$tmp/lintian.log" 2>&1 || {
  grep -v 'running with root privileges' "$tmp/lintian.log"; fail "lintian found errors"; }
grep -v 'running with root privileges' "$tmp/lintian.log" || true
echo "ok: lintian found no error"
