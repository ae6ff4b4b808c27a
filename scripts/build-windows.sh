#!/usr/bin/env bash
# Cross-builds Limbrig for 64-bit Windows with Debian's mingw-w64 and writes a folder and a zip
# that run on Windows with nothing else installed.
#
#   bash scripts/build-windows.sh              limbrig-render.exe (one file, statically linked)
#   bash scripts/build-windows.sh --window     also limbrig.exe with Qt's DLLs and plugins
#   bash scripts/build-windows.sh --installer  the same as --window, and an installer beside
#                                              the zip (NSIS, made with Debian's makensis)
#
# The folder holds the licence texts of everything it carries in its "licenses" folder
# (packaging/third-party.txt names them). Two runs on the same source write the same files,
# byte for byte: every time in them is the release's (cmake/Reproducible.cmake).
#
# The libraries Debian has no Windows build of (libpng, giflib and, for --window, Qt's base
# module) are built from Debian's own source packages, fetched by apt-get source through a
# private apt configuration, so the machine's apt setup is left as it is. They are kept in a
# cache folder outside the repository, $LIMBRIG_WINDOWS_CACHE (by default
# ~/.cache/limbrig-windows), and built only the first time; Qt takes about 40 CPU minutes.
#
# Environment: LIMBRIG_WINDOWS_CACHE as above; LIMBRIG_WINDOWS_JOBS, the parallel jobs of every
# build (by default the number of processors); LIMBRIG_WINDOWS_BUILD, the build folder (by
# default build/windows).
set -euo pipefail
cd "$(dirname "$0")/.."

window=0
installer=0
for arg in "$@"; do
  case "$arg" in
    --window) window=1 ;;
    --installer) window=1 installer=1 ;;
    -h | --help) sed -n '2,24s/^# \{0,1\}//p' "$0"; exit 0 ;;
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
build=$(realpath -m "${LIMBRIG_WINDOWS_BUILD:-build/windows}")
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

# The options Qt is configured with beyond the toolchain, the folders and the host's tools.
# Debian's source leaves out the tablet header, so tablet events are off; the modules the window
# does not use are left out to save time.
qt_options=(
  -G Ninja -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_testlib=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_zstd=OFF
  -DFEATURE_system_zlib=OFF
)

qt_source() {
  # The host's Qt tools (moc, rcc, uic) build the Windows Qt, so both must be the same release.
  debian_source qt6-base "$(dpkg-query -W -f='${source:Version}' qt6-base-dev)"
}

build_qt() {
  [ -f "$qt/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ] && return
  local src epoch maps
  src=$(qt_source)
  say "building Qt's base module from $(basename "$src") (this takes long)"
  # The DLLs' time stamps are the source package's date, which stands for the time of what
  # Qt's configure step writes too, and the folders they were built in are not written into
  # them.
  epoch=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Timestamp)
  maps="-ffile-prefix-map=$src=qt6-base -ffile-prefix-map=$cache=."
  SOURCE_DATE_EPOCH=$epoch cmake -S "$src" -B "$cache/build-qt" "${qt_options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$qt" -DCMAKE_C_FLAGS="$maps" -DCMAKE_CXX_FLAGS="$maps" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    >"$cache/build-qt.log" 2>&1
  SOURCE_DATE_EPOCH=$epoch cmake --build "$cache/build-qt" -j "$jobs" >>"$cache/build-qt.log" 2>&1 ||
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

# ---- What goes with the programs ------------------------------------------------------------

# A text file for Windows: CR LF line ends.
windows_text() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }

# The licence texts of the components packaging/third-party.txt names for this build, in
# $1/licenses, with a README.txt that lists them and says where their source is.
write_licenses() {
  local folder=$1/licenses qt_src="" id builds name licence texts text src path file shown
  [ $window = 1 ] && qt_src=$(qt_source)
  mkdir -p "$folder"
  local readme=$build/licenses-readme.txt
  {
    local heading="The components of others in Limbrig $version for Windows"
    echo "$heading"
    echo "${heading//?/=}"
    echo
    echo "Limbrig itself is under the MIT licence (LICENSE.txt beside the programs). Its"
    echo "programs carry the following components; each folder here holds the licence texts"
    echo "and notices of one of them."
    echo
    while IFS=$'\t' read -r id builds name licence texts; do
      [[ " $builds " == *" windows "* || ($window = 1 && " $builds " == *" windows-qt "*) ]] ||
        continue
      shown=()
      for text in $texts; do
        [ "$text" = - ] && continue
        src=${text%%:*} path=${text#*:}
        case "$src" in
          host) file=$(basename "$path")
            [ "$file" = copyright ] && file=$(basename "$(dirname "$path")")-copyright ;;
          qt6-base) [ -n "$qt_src" ] || continue
            file=$src-$(basename "$path") path=$qt_src/$path ;;
          *) file=$src-$(basename "$path") path=$(debian_source "$src")/$path ;;
        esac
        file=${file%.txt}.txt
        mkdir -p "$folder/$id"
        windows_text "$path" "$folder/$id/$file"
        shown+=("$id\\$file")
      done
      echo "$name"
      echo "    Licence: $licence"
      for text in "${shown[@]}"; do echo "    Text:    $text"; done
      echo
    done < <(grep -v '^#' packaging/third-party.txt | sed 's/ | /\t/g')
    echo "Where their source is"
    echo "---------------------"
    echo
    echo "Everything was built on Debian 12 with its mingw-w64 cross compilers"
    echo "(gcc-mingw-w64 $(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix), mingw-w64" \
      "$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)) from these Debian source packages:"
    echo
    echo "    libpng1.6 $(basename "$(debian_source libpng1.6)" | sed 's/^libpng1.6-//')" \
      "and giflib $(basename "$(debian_source giflib)" | sed 's/^giflib-//'), linked into both programs"
    echo "    zlib: libz-mingw-w64-dev $(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)"
    echo "    JSON for Modern C++: nlohmann-json3-dev" \
      "$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)"
    if [ -n "$qt_src" ]; then
      local qt_version
      qt_version=$(basename "$qt_src" | sed 's/^qt6-base-//')
      echo "    Qt: qt6-base $qt_version, with Debian's patches"
      echo
      echo "Any of them can be fetched with apt-get source (for example"
      echo "apt-get source qt6-base=$qt_version) or from"
      echo "https://snapshot.debian.org/package/qt6-base/$qt_version/."
      echo
      echo "Qt is linked dynamically: Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the DLLs in"
      echo "platforms and styles can be replaced by a compatible build of your own. This one was"
      echo "configured in the unpacked source with"
      echo
      echo "    cmake -S . -B build ${qt_options[*]}"
      echo "      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake (of Limbrig's source)"
      echo "      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake"
      echo "      -DCMAKE_INSTALL_PREFIX=PREFIX"
      echo "    cmake --build build && cmake --install build"
      echo
      echo "with the host's Qt tools of qt6-base-dev $(dpkg-query -W -f='${Version}' qt6-base-dev)."
    fi
    echo
    echo "Limbrig's own source: https://github.com/limbrig/limbrig"
  } >"$readme"
  windows_text "$readme" "$folder/README.txt"
}

# Every file and folder under $1 gets the release's time, so that the zip and the installer,
# which keep the times, are the same from one build to the next.
set_release_times() {
  find "$1" -exec touch -h -d "@$epoch" {} +
}

# The zip $2 of the folder $1 (named relative to the build folder), its entries in a fixed
# order, without the build machine's owners and extra times.
write_zip() {
  rm -f "$2"
  (cd "$build" && find "$1" | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "$2")
}

# The installer: the folder's files, and the commands that install and remove exactly them.
write_installer() {
  local folder=$1 out=$2 lists=$build/installer-lists dir file rel
  rm -rf "$lists"
  mkdir -p "$lists"
  local escape='s/\$/$$/g; s|/|\\|g'
  (
    cd "$folder"
    if find . | grep -q '["`]'; then
      say "a file name with a quote cannot go into the installer"
      exit 1
    fi
    while read -r dir; do
      rel=${dir#.}
      echo "SetOutPath \"\$INSTDIR$(echo "$rel" | sed "$escape")\""
      find "$dir" -mindepth 1 -maxdepth 1 -type f | LC_ALL=C sort | while read -r file; do
        echo "File \"$(echo "$folder/${file#./}" | sed 's/\$/$$/g')\""
      done
    done < <(find . -type d | LC_ALL=C sort) >"$lists/install-files.nsh"
    find . -type f | LC_ALL=C sort | while read -r file; do
      echo "Delete \"\$INSTDIR\\$(echo "${file#./}" | sed "$escape")\""
    done >"$lists/uninstall-files.nsh"
    find . -mindepth 1 -type d | LC_ALL=C sort -r | while read -r dir; do
      echo "RMDir \"\$INSTDIR\\$(echo "${dir#./}" | sed "$escape")\""
    done >>"$lists/uninstall-files.nsh"
  )
  local minor size
  minor=$(echo "$version" | cut -d. -f2)
  # The size the installed apps show: of the files themselves, not of the blocks this file
  # system gives them.
  size=$(du -sk --apparent-size "$folder" | cut -f1)
  makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" \
    -DVERSION4="${version%%.*}.$((10#$minor)).0.0" -DFOLDER="$folder" -DLISTS="$lists" \
    -DICON="$source_dir/app/icons/limbrig.ico" -DSIZE_KB="$size" \
    -DOUTFILE="$out" packaging/windows-installer.nsi >"$build/makensis.log" ||
    { cat "$build/makensis.log" >&2; say "makensis failed"; exit 1; }
}

package() {
  local name=limbrig-$version-windows-x86_64
  local folder=$build/$name
  rm -rf "$folder" "$build/$name.zip" "$build/$name-setup.exe"
  mkdir -p "$folder"
  cp "$build/cross/cli/limbrig-render.exe" "$folder/"
  if [ $window = 1 ]; then
    cp "$build/cross/app/limbrig.exe" "$folder/"
    mkdir -p "$folder/platforms" "$folder/styles"
    cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
    cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
    for file in "$folder"/*.exe "$folder"/*/*.dll; do copy_dlls "$file" "$folder"; done
    SOURCE_DATE_EPOCH=$epoch "$triplet-strip" --strip-unneeded "$folder"/*.dll "$folder"/*/*.dll
  fi
  SOURCE_DATE_EPOCH=$epoch "$triplet-strip" --strip-unneeded "$folder"/*.exe
  draw_sample_game "$folder/sample-game"
  windows_text LICENSE "$folder/LICENSE.txt"
  windows_text packaging/windows-readme.txt "$folder/README.txt"
  write_licenses "$folder"
  set_release_times "$folder"
  write_zip "$name" "$build/$name.zip"
  say "wrote $folder and $build/$name.zip"
  if [ $installer = 1 ]; then
    write_installer "$folder" "$build/$name-setup.exe"
    say "wrote $build/$name-setup.exe"
  fi
}

build_libpng
build_giflib
[ $window = 1 ] && build_qt
build_limbrig
epoch=$(sed -n 's/^LIMBRIG_SOURCE_DATE_EPOCH:INTERNAL=//p' "$build/cross/CMakeCache.txt")
package
