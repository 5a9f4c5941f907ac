#!/usr/bin/env bash
# dev.sh -- installs what is missing, builds, and runs the demo or the tests.
#   ./dev.sh demo    convert the bundled sample SD card and print where the export is
#   ./dev.sh test    build everything and run every test
#   ./dev.sh build   install and build only
#   ./dev.sh windows cross-build the Windows programs, test programs, installer and zip
#                    (build-windows/; the cross-built libraries are cached outside the clone)
set -euo pipefail
cd "$(dirname "$0")"
BUILD_DIR=${BUILD_DIR:-build}

PACKAGES=(
  g++ cmake ninja-build pkg-config clang-format  # compiler, build, style check
  libzip-dev zlib1g-dev libsimpleini-dev      # AES archives, parallel deflate, settings file
  libxml2-dev                                 # verify: index.xml against its DTD
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools  # wizard
  qt6-svg-dev                                 # the Windows icon file, rendered from the SVG icon
  libgtest-dev libgmock-dev                   # unit tests
  libxml2-utils 7zip libarchive-tools         # independent checks of the export
  xvfb xauth x11-utils                        # wizard start-up test under a real X server
  libbenchmark-dev clang-14 libclang-rt-14-dev time pigz  # benchmark, fuzzing
  dpkg-dev file lintian                       # the Debian package (dependency list) and its test
)

install_missing() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  apt_get "$sudo" update -qq
  apt_get "$sudo" install -y -qq "${missing[@]}"
}

# apt-get, waiting while another package manager run (an automatic update, a software centre)
# holds the package lock, instead of failing at once.
apt_get() {
  local sudo=$1 log status waited=0
  shift
  log=$(mktemp)
  while true; do
    status=0
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$log" ||
      status=$?
    if ((status == 0)); then
      rm -f "$log"
      return 0
    fi
    if ! grep -qiE 'could not get lock|unable to acquire|unable to lock' "$log" || ((waited >= 600)); then
      cat "$log" >&2
      rm -f "$log"
      return "$status"
    fi
    ((waited == 0)) && echo "Another package manager run holds the package lock; waiting for it ..."
    sleep 5
    waited=$((waited + 5))
  done
}

build() {
  install_missing
  cmake -S . -B "$BUILD_DIR" -G Ninja ${CMAKE_ARGS:-}
  cmake --build "$BUILD_DIR" -j"$(nproc)"
}

run_tests() {
  build
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"
}

demo() {
  build
  local cli="$BUILD_DIR/bin/jornavo-cli"
  if [ ! -x "$cli" ] || [ ! -d samples/sdcard ]; then
    echo "The converter or the sample SD card (samples/sdcard) is missing." >&2
    exit 1
  fi
  # A fresh export folder and a private data folder, so the demo never touches the user's own.
  local out="$BUILD_DIR/demo-export" status=0
  rm -rf "$out" "$BUILD_DIR/demo-data"
  "$cli" convert --data-dir "$BUILD_DIR/demo-data" --output "$out" samples/sdcard || status=$?
  echo
  if [ -f "$out/gobdlog.txt" ]; then
    echo "Export written to: $(cd "$out" && pwd)"
    ls -1 "$out"
  fi
  [ "$status" -eq 0 ] || echo "The conversion reported problems (exit status $status)." >&2
  return "$status"
}

# The Windows build runs the dictionary generator of the Linux build and takes its rendered
# guides, so the Linux build comes first.
windows() {
  build
  local deps
  deps=$(tools/windows-deps.sh | tail -n1)
  cmake -S . -B "$WINDOWS_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DJORNAVO_WINDOWS_DEPS="$deps" \
    -DJORNAVO_HOST_BIN_DIR="$(cd "$BUILD_DIR/bin" && pwd)" -DJORNAVO_BUILD_BENCH=OFF \
    ${WINDOWS_CMAKE_ARGS:-}
  cmake --build "$WINDOWS_BUILD_DIR" -j"$(nproc)"
  cmake --build "$WINDOWS_BUILD_DIR" --target windows-package
}
WINDOWS_BUILD_DIR=${WINDOWS_BUILD_DIR:-build-windows}

case "${1:-}" in
  demo) demo ;;
  test) run_tests ;;
  build) build ;;
  windows) windows ;;
  *) sed -n '2,7p' "$0"; exit 2 ;;
esac
