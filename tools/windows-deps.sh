#!/usr/bin/env bash
# windows-deps.sh -- cross-builds the libraries the Windows programs need (libzip with Windows
# CNG crypto, libxml2, Qt's base modules, GoogleTest) from Debian source packages.
#
#   tools/windows-deps.sh [CACHE]    CACHE defaults to $JORNAVO_WINDOWS_CACHE or
#                                    ~/.cache/jornavo-windows
#
# Each library goes into its own prefix in CACHE, named after its source version, the compiler
# version and a digest of its build recipe below and of the toolchain file; a prefix that matches is reused, anything else
# is built cold. The last line printed (and CACHE/deps.env) is the JORNAVO_WINDOWS_DEPS list the
# project's toolchain file reads.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CACHE=${1:-${JORNAVO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/jornavo-windows}}
JOBS=${JOBS:-$(nproc)}
TOOLCHAIN=$ROOT/cmake/mingw-w64-x86_64.cmake
TRIPLE=x86_64-w64-mingw32
mkdir -p "$CACHE/src" "$CACHE/build"
CACHE=$(cd "$CACHE" && pwd)

sudo_cmd() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev libz-mingw-w64-dev     # the cross compilers and zlib
  wine wine64                                 # runs the Windows programs and tests here
  nsis                                        # the installer
  dpkg-dev cmake ninja-build pkg-config       # apt-get source and the builds
  qt6-base-dev qt6-base-dev-tools             # Qt's host tools (moc, rcc, uic) for the cross Qt
  qt6-translations-l10n                       # Qt's German texts, shipped beside the wizard
  libgtest-dev                                # GoogleTest sources
)

install_missing() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  sudo_cmd apt-get update -qq
  sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

# apt-get source needs deb-src entries. A machine without them gets one file that repeats its
# own deb entries (same URIs, suites and components) as deb-src, so every source comes from the
# archive the machine already uses.
ensure_deb_src() {
  if apt-get source --print-uris libzip >/dev/null 2>&1; then
    return 0
  fi
  local out=/etc/apt/sources.list.d/jornavo-deb-src.sources entries
  entries=$(
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      # deb822 stanzas: keep those whose Types list has deb, and make them deb-src.
      awk 'BEGIN { RS=""; ORS="\n\n" }
           /(^|\n)Types:[^\n]*(^| )deb( |\n|$)/ {
             gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f"
    done
  )
  if [ -z "$entries" ]; then
    echo "No deb entries found to derive a deb-src entry from." >&2
    exit 1
  fi
  case "$entries" in
    *Types:*) printf '%s\n' "$entries" | sudo_cmd tee "$out" >/dev/null ;;
    *) out=${out%.sources}.list; printf '%s\n' "$entries" | sudo_cmd tee "$out" >/dev/null ;;
  esac
  echo "Added source entries: $out"
  sudo_cmd apt-get update -qq
}

# The version apt-get source would fetch, from the .dsc name it prints.
source_version() {
  apt-get source --print-uris "$1" 2>/dev/null |
    sed -n "s/^'[^']*' $1_\([^ ]*\)\.dsc .*/\1/p" | head -n1
}

# Unpacks a source package into CACHE/src once; prints its folder.
fetch_source() {
  local name=$1 version=$2 upstream dir
  upstream=${version#*:}
  upstream=${upstream%-*}
  dir=$CACHE/src/$name-$upstream
  if [ ! -f "$dir/.unpacked-$version" ]; then
    rm -rf "$dir"
    (cd "$CACHE/src" && apt-get source -qq "$name=$version" >/dev/null)
    [ -d "$dir" ] || { echo "apt-get source $name did not give $dir" >&2; exit 1; }
    touch "$dir/.unpacked-$version"
  fi
  echo "$dir"
}

COMPILER_VERSION=
compiler_version() {
  # The compiler's own version says only "12-posix"; the packages' versions say which build.
  [ -n "$COMPILER_VERSION" ] || COMPILER_VERSION=$(
    dpkg-query -W -f='gcc${Version}' g++-mingw-w64-x86-64-posix
    dpkg-query -W -f='-crt${Version}' mingw-w64-x86-64-dev)
  echo "$COMPILER_VERSION"
}

# --- build recipes: changing one changes its digest and so its cache key --------------------
# Their steps are chained with && because they run on the left of "||", where errexit is off.

build_libzip() { # SRC PREFIX BUILD
  cmake -S "$1" -B "$3" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$2" -DBUILD_SHARED_LIBS=OFF \
    -DENABLE_WINDOWS_CRYPTO=ON -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DBUILD_TOOLS=OFF \
    -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF &&
    cmake --build "$3" -j"$JOBS" &&
    cmake --install "$3"
}

build_libxml2() { # SRC PREFIX BUILD
  cmake -S "$1" -B "$3" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$2" -DBUILD_SHARED_LIBS=OFF \
    -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF \
    -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_HTTP=OFF \
    -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_MODULES=OFF -DLIBXML2_WITH_PROGRAMS=OFF \
    -DLIBXML2_WITH_TESTS=OFF &&
    cmake --build "$3" -j"$JOBS" &&
    cmake --install "$3"
}

build_googletest() { # SRC PREFIX BUILD
  cmake -S "$1" -B "$3" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$2" -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF &&
    cmake --build "$3" -j"$JOBS" &&
    cmake --install "$3"
}

# Qt's base modules, shared, against the host's Qt tools of the same version. Only Core, Gui,
# Widgets and Test with the windows and offscreen platform plugins and the windowsvista style are
# needed; the rest is switched off to save build time. Debian's source lacks wintab.h, hence no
# tablet events; direct2d and OpenGL stay on because qwindows.dll does not build without them.
build_qt6_base() { # SRC PREFIX BUILD
  cmake -S "$1" -B "$3" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$2" -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_qmake=OFF \
    -DFEATURE_androiddeployqt=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF &&
    cmake --build "$3" -j"$JOBS" &&
    cmake --install "$3"
}

# build_cached NAME VERSION SRC: builds NAME into its keyed prefix unless that prefix is complete;
# prints the prefix on the last line.
build_cached() {
  local name=$1 version=$2 src=$3 recipe key prefix
  recipe=$( (declare -f "build_${name//-/_}"; cat "$TOOLCHAIN") | sha256sum | cut -c1-12)
  key=$(echo "$name-$version-$(compiler_version)-$recipe" | tr ':~' '__')
  prefix=$CACHE/$key
  if [ -f "$prefix/.complete" ]; then
    echo "Reusing $name ($key)" >&2
  else
    echo "Building $name ($key) ..." >&2
    local started=$SECONDS
    # Installed files name their prefix, so the build installs in place; only the marker
    # written last makes the prefix count as complete.
    rm -rf "$prefix" "$CACHE/build/$name"
    "build_${name//-/_}" "$src" "$prefix" "$CACHE/build/$name" >"$CACHE/build/$name.log" 2>&1 || {
      echo "Building $name failed; the last lines of $CACHE/build/$name.log:" >&2
      tail -n 30 "$CACHE/build/$name.log" >&2
      exit 1
    }
    touch "$prefix/.complete"
    rm -rf "$CACHE/build/$name"
    echo "Built $name in $((SECONDS - started)) s" >&2
    # Older builds of the same library are of no use any more.
    find "$CACHE" -maxdepth 1 -name "$name-*" ! -name "$key" -exec rm -rf {} +
  fi
  echo "$prefix"
}

main() {
  install_missing
  # One build at a time per cache: a second caller waits and then reuses what the first built.
  exec 9>"$CACHE/.lock"
  flock 9
  ensure_deb_src
  local prefixes=() name version src
  # GoogleTest first: it takes seconds, Qt takes long.
  version=$(dpkg-query -W -f='${Version}' libgtest-dev)
  prefixes+=("$(build_cached googletest "$version" /usr/src/googletest)")
  for name in libzip libxml2 qt6-base; do
    version=$(source_version "$name")
    [ -n "$version" ] || { echo "apt-get source knows no $name" >&2; exit 1; }
    src=$(fetch_source "$name" "$version")
    prefixes+=("$(build_cached "$name" "$version" "$src")")
  done
  local list
  list=$(IFS=';'; echo "${prefixes[*]}")
  echo "JORNAVO_WINDOWS_DEPS='$list'" >"$CACHE/deps.env"
  echo "$list"
}

main
