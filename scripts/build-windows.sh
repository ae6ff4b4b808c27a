#!/usr/bin/env bash
# Cross-builds Limbrig for 64-bit Windows with Debian's mingw-w64 and writes a folder and a zip
# that run on Windows with nothing else installed.
#
#   bash scripts/build-windows.sh            limbrig-render.exe (one file, statically linked)
#   bash scripts/build-windows.sh --window   also limbrig.exe with Qt's DLLs and plugins
#
# The libraries Debian has no Windows build of (libpng, giflib and, for --window, Qt's base
# module) are built from Debian's own source packages, fetched by apt-get source through a
# private apt configuration, so the machine's apt setup is left as it is. They are kept in a
# cache folder outside the repository, $LIMBRIG_WINDOWS_CACHE (by default
# ~/.cache/limbrig-windows), and built only the first time; Qt takes about 20 CPU minutes.
#
# Environment: LIMBRIG_WINDOWS_CACHE as above; LIMBRIG_WINDOWS_JOBS, the parallel jobs of every
# build (by default the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."

window=0
for arg in "$@"; do
  case "$arg" in
    --window) window=1 ;;
    -h | --help) sed -n '2,15s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "build-windows.sh: unknown argument: $arg (try --help)" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh windows

source_dir=$PWD
triplet=x86_64-w64-mingw32
jobs=${LIMBRIG_WINDOWS_JOBS:-$(nproc)}
cache=${LIMBRIG_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/limbrig-windows}
prefix=$cache/prefix     # static libpng and giflib for Windows
qt=$cache/qt6-mingw      # Qt's base module for Windows
build=$source_dir/build/windows
version=$(sed -n 's/^project(limbrig VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake
export LIMBRIG_MINGW_PREFIX="$prefix;$qt"
mkdir -p "$cache/src" "$prefix"

say() { echo "build-windows.sh: $*" >&2; }

# ---- Debian source packages ----------------------------------------------------------------

apt_dir=$cache/apt
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/none"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=$(id -un)" -o "Debug::NoLocking=true"
)

# The source indexes of Debian 12, checked against the archive's signing keys as apt always does.
update_source_indexes() {
  [ -n "$(find "$apt_dir/lists" -name '*Sources*' -mmin -1440 2>/dev/null | head -n 1)" ] && return
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/none"
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
  say "fetching Debian's source indexes"
  apt-get "${apt_options[@]}" -qq update
}

# Unpacks the source package $1 (with Debian's patches applied) and prints its folder. With a
# version $2 that version is taken; otherwise the newest one the archive serves, falling back
# to older ones when a mirror lacks the newest. The folder is kept for later runs.
debian_source() {
  local package=$1 wanted=${2:-} folder version
  local versions=("$wanted")
  folder=$(cat "$cache/src/$package.folder" 2>/dev/null || true)
  if [ -n "$folder" ] && [ -d "$folder" ] && [[ -z "$wanted" || "$folder" == *"-$wanted" ]]; then
    echo "$folder"
    return
  fi
  update_source_indexes
  [ -n "$wanted" ] || mapfile -t versions < <(apt-cache "${apt_options[@]}" showsrc "$package" |
    sed -n 's/^Version: //p' | sort -Vru)
  for version in "${versions[@]}"; do
    folder=$cache/src/$package-$version
    rm -rf "$folder"
    if (cd "$cache/src" && apt-get "${apt_options[@]}" -qq --download-only source \
      "$package=$version" >&2) &&
      dpkg-source -x "$cache/src/${package}_${version#*:}.dsc" "$folder" >&2; then
      echo "$folder" >"$cache/src/$package.folder"
      echo "$folder"
      return
    fi
  done
  say "cannot fetch the source of $package"
  exit 1
}

# ---- Libraries for Windows -----------------------------------------------------------------

build_libpng() {
  [ -f "$prefix/lib/libpng16.a" ] && return
  local src
  src=$(debian_source libpng1.6)
  say "building libpng from $(basename "$src")"
  cmake -S "$src" -B "$cache/build-libpng" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF \
    -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON \
    -DZLIB_LIBRARY=/usr/$triplet/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$triplet/include >/dev/null
  cmake --build "$cache/build-libpng" -j "$jobs" >/dev/null
  cmake --install "$cache/build-libpng" >/dev/null
}

build_giflib() {
  [ -f "$prefix/lib/libgif.a" ] && return
  local src
  src=$(debian_source giflib)
  say "building giflib from $(basename "$src")"
  make -C "$src" -s -j "$jobs" libgif.a CC="$triplet-gcc-posix" AR="$triplet-ar" \
    CFLAGS="-std=gnu99 -O2 -Wall"
  install -D -m 644 "$src/libgif.a" "$prefix/lib/libgif.a"
  install -D -m 644 "$src/gif_lib.h" "$prefix/include/gif_lib.h"
}

build_qt() {
  [ -f "$qt/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ] && return
  # The host's Qt tools (moc, rcc, uic) build the Windows Qt, so both must be the same release.
  local host_version src
  host_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
  src=$(debian_source qt6-base "$host_version")
  say "building Qt's base module from $(basename "$src") (this takes long)"
  # Debian's source leaves out the tablet header, so tablet events are off; the modules the
  # window does not use are left out to save time.
  cmake -S "$src" -B "$cache/build-qt" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_testlib=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_system_zlib=OFF >"$cache/build-qt.log" 2>&1
  cmake --build "$cache/build-qt" -j "$jobs" >>"$cache/build-qt.log" 2>&1 ||
    { say "building Qt failed; see $cache/build-qt.log"; exit 1; }
  cmake --install "$cache/build-qt" >>"$cache/build-qt.log" 2>&1
}

# ---- Limbrig -------------------------------------------------------------------------------

# The sample game is drawn by the generator built for this machine.
draw_sample_game() {
  cmake -S . -B "$build/host" -DCMAKE_BUILD_TYPE=Release -DLIMBRIG_BUILD_APP=OFF \
    -DLIMBRIG_BUILD_TESTS=OFF -DLIMBRIG_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build/host" -j "$jobs" --target limbrig-make-sample-game >/dev/null
  rm -rf "$1"
  "$build/host/tools/limbrig-make-sample-game" "$1"
}

build_limbrig() {
  say "building Limbrig $version for Windows"
  cmake -S . -B "$build/cross" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DLIMBRIG_WERROR=ON -DLIMBRIG_BUILD_TESTS=OFF -DLIMBRIG_BUILD_BENCH=OFF \
    -DLIMBRIG_BUILD_APP="$([ $window = 1 ] && echo ON || echo OFF)" \
    -DZLIB_LIBRARY=/usr/$triplet/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$triplet/include >/dev/null
  cmake --build "$build/cross" -j "$jobs"
}

# Copies the DLLs that $1 needs, and theirs in turn, from Qt's and the compiler's folders.
copy_dlls() {
  local file=$1 folder=$2 dll found
  for dll in $("$triplet-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    [ -e "$folder/$dll" ] && continue
    found=$(find "$qt/bin" /usr/lib/gcc/$triplet/*-posix /usr/$triplet/lib -maxdepth 1 \
      -iname "$dll" 2>/dev/null | head -n 1)
    [ -n "$found" ] || continue  # a DLL of Windows itself
    cp "$found" "$folder/"
    copy_dlls "$folder/$dll" "$folder"
  done
}

package() {
  local name=limbrig-$version-windows-x86_64
  local folder=$build/$name
  rm -rf "$folder" "$build/$name.zip"
  mkdir -p "$folder"
  cp "$build/cross/cli/limbrig-render.exe" "$folder/"
  if [ $window = 1 ]; then
    cp "$build/cross/app/limbrig.exe" "$folder/"
    mkdir -p "$folder/platforms" "$folder/styles"
    cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
    cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
    for file in "$folder"/*.exe "$folder"/*/*.dll; do copy_dlls "$file" "$folder"; done
    "$triplet-strip" --strip-unneeded "$folder"/*.dll "$folder"/*/*.dll
  fi
  "$triplet-strip" --strip-unneeded "$folder"/*.exe
  draw_sample_game "$folder/sample-game"
  sed 's/$/\r/' LICENSE >"$folder/LICENSE.txt"
  sed 's/$/\r/' packaging/windows-readme.txt >"$folder/README.txt"
  (cd "$build" && zip -qr "$name.zip" "$name")
  say "wrote $folder and $build/$name.zip"
}

build_libpng
build_giflib
[ $window = 1 ] && build_qt
build_limbrig
package
