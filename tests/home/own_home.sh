#!/usr/bin/env bash
# own_home.sh -- runs a test command with HOME and the XDG folders in a fresh temporary folder,
# removed afterwards, as OwnHome.cpp does for the test programs.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/jornavo-test-home-XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home/.config" "$root/home/.local/share" "$root/home/.cache" "$root/runtime"
chmod 700 "$root/runtime"
export HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config" \
  XDG_DATA_HOME="$root/home/.local/share" XDG_CACHE_HOME="$root/home/.cache" \
  XDG_RUNTIME_DIR="$root/runtime"
"$@"
