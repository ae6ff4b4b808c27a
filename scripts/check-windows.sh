#!/usr/bin/env bash
# Cross-builds limbrig-render.exe (scripts/build-windows.sh) and checks under Wine that it
# writes the same bytes as the Linux build the package is made from, on the same batch of renders
# of the sample game: with its folder names as built, installed in a Wine prefix and read
# through "C:\Progra~1\Creatu~1", and in a folder whose name is not ASCII, with output names
# that are not ASCII either. Prints one "check: ... ok" line per check passed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh windows wine
bash scripts/build-windows.sh

bash scripts/build-package-tree.sh
linux=$PWD/build/package/cli/limbrig-render
version=$(sed -n 's/^project(limbrig VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
windows=$PWD/build/windows/limbrig-$version-windows-x86_64/limbrig-render.exe
sample=$PWD/build/package/sample-game

work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wineboot --init >/dev/null 2>&1
wineserver -w

ok() { echo "check: $* ok"; }
fail() {
  echo "check: $* FAILED" >&2
  exit 1
}

# Renders of every kind of output, with every sort of option, on the game at $1.
write_batch() {
  local game=$1 name=$2
  cat <<EOF
'$game' 2 $name-breed.png
'$game' ABCD $name-moniker.bmp
--female --age child --pose head=17 --adjust left-arm=3,-2 '$game' 1 $name-child.spr
--species grendel --hide right-leg --trim head=12 '$game' GR3N $name-grendel.png
--scale 3 --joints '$game' KT5W $name-joints.gif
--columns 5 --sheet poses '$game' 2 $name-poses.png
--sheet ages '$game' 0 $name-ages.spr
--frame-ms 120 --animate heads '$game' 2 $name-heads.gif
'$game' 9 $name-missing.bmp
EOF
}

# Runs the batch $2 with both programs, each in a folder of its own, and compares every file
# and every line they print; $1 names the case.
compare() {
  local case=$1 batch=$2 file
  mkdir -p "$work/linux/$case" "$work/windows/$case"
  (cd "$work/linux/$case" && "$linux" --batch "$batch" >stdout 2>stderr) || true
  (cd "$work/windows/$case" && wine "$windows" --batch "$batch" >stdout 2>stderr) || true
  # Windows ends its lines with CR LF.
  for file in stdout stderr; do
    sed -i 's/\r$//' "$work/windows/$case/$file"
  done
  if ! diff -r "$work/linux/$case" "$work/windows/$case"; then
    fail "limbrig-render.exe and limbrig-render differ on $case"
  fi
  [ "$(ls "$work/linux/$case" | wc -l)" -ge 10 ] || fail "$case wrote too few files"
  ok "limbrig-render.exe writes the same bytes as limbrig-render on $case"
}

# The renderer is one file: it needs no DLL but those of Windows itself.
imports=$(x86_64-w64-mingw32-objdump -p "$windows" | sed -n 's/^\s*DLL Name: //p' | sort -f | xargs)
[[ $imports =~ ^((KERNEL32|msvcrt|ADVAPI32|SHELL32|USER32|WS2_32|bcrypt)\.dll\ ?)+$ ]] ||
  fail "limbrig-render.exe needs $imports"
ok "limbrig-render.exe needs only the DLLs of Windows ($imports)"

# The sample game as built, by its path on the host (under Wine, drive Z: is the host's root).
write_batch "$sample" sample >"$work/sample.txt"
compare "the sample game" "$work/sample.txt"

# The game installed in the Wine prefix, found through its short names by both programs.
mkdir -p "$WINEPREFIX/drive_c/Program Files"
cp -r "$sample" "$WINEPREFIX/drive_c/Program Files/Creatures"
write_batch 'C:\Progra~1\Creatu~1' prefix >"$work/prefix.txt"
compare "a game in the Wine prefix" "$work/prefix.txt"

# A folder and output names outside ASCII.
cp -r "$sample" "$work/game-猫"
write_batch "$work/game-猫" 猫 >"$work/unicode.txt"
compare "a game folder and outputs named in Unicode" "$work/unicode.txt"

# A picture written to standard output keeps every byte.
"$linux" --format gif --animate poses "$sample" 2 - >"$work/linux/stdout.gif" 2>/dev/null
wine "$windows" --format gif --animate poses "$sample" 2 - >"$work/windows/stdout.gif" 2>/dev/null
cmp "$work/linux/stdout.gif" "$work/windows/stdout.gif" || fail "a picture on standard output"
ok "limbrig-render.exe writes the same bytes to standard output"

# The command line itself, not only a batch file, carries names outside ASCII.
(cd "$work/windows" && wine "$windows" "$work/game-猫" 2 "ü-猫.png" >/dev/null)
cmp "$work/windows/ü-猫.png" "$work/linux/a game folder and outputs named in Unicode/猫-breed.png" ||
  fail "a render named on the command line in Unicode"
ok "arguments in Unicode on the command line"
