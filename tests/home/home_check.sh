#!/usr/bin/env bash
# home_check.sh -- the real home before and after the test suite: `snapshot FILE` records the
# folders where a program of this kind could write (settings, data, files dropped at the top
# of the home), `compare FILE` fails when a file there was added, removed or written.
# Only FILE is written.
set -u
mode=${1:?usage: home_check.sh snapshot|compare FILE}
record=${2:?usage: home_check.sh snapshot|compare FILE}
home=${HOME:?HOME is not set}

# One line per file: its path below the home, size and modification time. Caches stay out:
# compilers and build tools keep theirs there while the suite runs.
listing() {
  cd "$home" || exit 1
  {
    find . -maxdepth 1 -type f -printf '%P\t%s\t%T@\n'
    for dir in .config .local/share .local/state; do
      [ -d "$dir" ] && find "$dir" -type f -printf '%p\t%s\t%T@\n'
    done
  } 2>/dev/null | LC_ALL=C sort
}

case $mode in
  snapshot)
    mkdir -p "$(dirname "$record")" && listing >"$record" || exit 1
    echo "home check: $(wc -l <"$record") files recorded"
    ;;
  compare)
    [ -f "$record" ] || { echo "home check: no snapshot at $record" >&2; exit 1; }
    if ! changes=$(listing | diff "$record" -); then
      echo "The tests changed the real home ($home):" >&2
      echo "$changes" | grep '^[<>]' >&2
      exit 1
    fi
    echo "home check: the real home is unchanged"
    ;;
  *)
    echo "usage: home_check.sh snapshot|compare FILE" >&2
    exit 2
    ;;
esac
