#!/usr/bin/env bash
# format.sh -- fails when clang-format (the project's .clang-format) would change a source file.
set -u
root=${1:?usage: format.sh PROJECT_DIR}
command -v clang-format >/dev/null || { echo "clang-format not installed: skipped"; exit 77; }
cd "$root" || exit 1
files=$(find src tests bench fuzz i18n -name '*.cpp' -o -name '*.h' | sort)
# shellcheck disable=SC2086
if ! out=$(clang-format --dry-run --Werror $files 2>&1); then
  echo "$out" | grep -E '^[^ ].*(warning|error):' | cut -d: -f1 | sort -u | sed 's/^/needs clang-format: /'
  exit 1
fi
echo "format: clean ($(echo "$files" | wc -l) files)"
