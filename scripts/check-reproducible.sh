#!/usr/bin/env bash
# Builds the Debian package and the Windows files twice, in different folders, and checks that
# both builds are the same byte for byte: the .deb, and the Windows folder, zip and installer.
# The first builds go where scripts/check-install.sh and scripts/check-windows.sh build (in CI
# they are brought up to date, not made again), the second ones to build/package-again and
# build/windows-again. Qt and the other libraries for Windows come from the cache of
# scripts/build-windows.sh, so only Limbrig is built twice. Prints one
# "check: ... ok" line per check passed.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(limbrig VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

ok() { echo "check: $* ok"; }
fail() {
  echo "check: $* FAILED" >&2
  exit 1
}

# The Debian package, built in the folder $1.
build_deb() {
  local folder=$1
  cmake --preset release -B "$folder" -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_SHARED_LIBS=ON \
    -DLIMBRIG_BUILD_TESTS=OFF -DLIMBRIG_BUILD_BENCH=OFF >/dev/null
  cmake --build "$folder" -j "$(nproc)" >/dev/null
  rm -f "$folder"/limbrig_*.deb
  (cd "$folder" && cpack -G DEB >/dev/null)
}

deb=build/package/limbrig_${version}_amd64.deb
build_deb build/package
rm -rf build/package-again
build_deb build/package-again
cmp "$deb" "build/package-again/limbrig_${version}_amd64.deb" ||
  fail "two builds of the Debian package differ"
ok "two builds give the same $(basename "$deb") ($(stat -c %s "$deb") bytes)"

name=limbrig-$version-windows-x86_64
bash scripts/build-windows.sh --installer >/dev/null
rm -rf build/windows-again
LIMBRIG_WINDOWS_BUILD=build/windows-again bash scripts/build-windows.sh --installer >/dev/null
diff -r "build/windows/$name" "build/windows-again/$name" ||
  fail "two builds of the Windows folder differ"
for file in "$name.zip" "$name-setup.exe"; do
  cmp "build/windows/$file" "build/windows-again/$file" || fail "two builds of $file differ"
done
ok "two builds give the same Windows folder, $name.zip ($(stat -c %s "build/windows/$name.zip")" \
  "bytes) and $name-setup.exe ($(stat -c %s "build/windows/$name-setup.exe") bytes)"
