#!/usr/bin/env bash
# engine_includes.sh -- fails when an engine source includes a Qt or operating-system header
# outside src/platform/ (the engine must build and run without either).
set -u
src=${1:?usage: engine_includes.sh SRC_DIR}
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/.*|unistd\.h|fcntl\.h|dirent\.h|dlfcn\.h|pthread\.h|termios\.h|pwd\.h|windows\.h|Windows\.h|shlobj\.h|io\.h|direct\.h|sys/.*)[>"]'
hits=$(grep -rnE "$pattern" "$src" --include='*.cpp' --include='*.h' \
  | grep -vE "^$src/(platform|cli|ui)/" || true)
if [ -n "$hits" ]; then
  echo "Engine files include Qt or OS headers outside platform/:"
  echo "$hits"
  exit 1
fi
echo "engine includes: clean"
