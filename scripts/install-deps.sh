#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Limbrig need, when missing.
# With "tests", also the tools that judge the desktop entry, the metainfo, the manual pages and
# the completion, whose tests are left out where they are missing; with "windows", also what scripts/build-windows.sh needs; with "package", what building and
# checking the Debian package and its desktop files needs; with "wine", what running and driving
# the Windows build here needs.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libgif-dev nlohmann-json3-dev
  xvfb xauth clang libclang-rt-14-dev fonts-dejavu-core locales
)
for group in "$@"; do
  case "$group" in
    tests) packages+=(desktop-file-utils appstream groff-base bash-completion) ;;
    windows) packages+=(mingw-w64 libz-mingw-w64-dev dpkg-dev debian-archive-keyring zip ninja-build nsis) ;;
    package) packages+=(dpkg-dev file lintian appstream desktop-file-utils man-db bash-completion
      shared-mime-info libglib2.0-bin) ;;
    wine) packages+=(wine wine64 xdotool imagemagick) ;;
    *) echo "install-deps.sh: unknown group: $group" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
