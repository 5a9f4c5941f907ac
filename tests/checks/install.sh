#!/usr/bin/env bash
# install.sh -- installs the build into a scratch prefix and converts the sample card with the
# installed jornavo-cli: the export must carry the DTD and index.xml must be valid under it.
set -u
build=${1:?usage: install.sh BUILD_DIR PROJECT_DIR}
project=${2:?usage: install.sh BUILD_DIR PROJECT_DIR}
command -v xmllint >/dev/null || { echo "xmllint not installed: skipped"; exit 77; }
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
fail() { echo "install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.txt" 2>&1 ||
  { cat "$scratch/install.txt"; fail "cmake --install failed"; }
dtd=gdpdu-01-09-2004.dtd
cmp -s "$project/data/$dtd" "$scratch/prefix/share/jornavo/$dtd" ||
  fail "share/jornavo/$dtd is not the project's copy"

"$scratch/prefix/bin/jornavo-cli" convert --data-dir "$scratch/data" --output "$scratch/export" \
  "$project/samples/sdcard" >"$scratch/run.txt" 2>&1 || { cat "$scratch/run.txt"; fail "convert failed"; }
cmp -s "$project/data/$dtd" "$scratch/export/$dtd" || fail "the export lacks $dtd"
(cd "$scratch/export" && xmllint --noout --valid index.xml) || fail "index.xml is not valid"
echo "install: the installed program exports a valid index.xml with its DTD"
