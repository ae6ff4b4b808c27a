#!/usr/bin/env bash
# Cross-builds Limbrig for Windows with the window and its installer (scripts/build-windows.sh
# --installer) and checks it under Wine. limbrig-render.exe writes the same bytes as the Linux
# build the package is made from, on the same batch of renders of the sample game: with its
# folder names as built, installed in a Wine prefix and read through "C:\Progra~1\Creatu~1", and
# in a folder whose name is not ASCII, with output names that are not ASCII either. Every DLL
# the folder's files import is in the folder or is one of Windows; both programs carry their
# application manifest. Then, on an X display of its own, the window and the installer
# (scripts/check-windows-window.sh). Prints one "check: ... ok" line per check passed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh windows wine
bash scripts/build-windows.sh --installer

bash scripts/build-package-tree.sh
linux=$PWD/build/package/cli/limbrig-render
version=$(sed -n 's/^project(limbrig VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
folder=$PWD/build/windows/limbrig-$version-windows-x86_64
windows=$folder/limbrig-render.exe
sample=$PWD/build/package/sample-game

work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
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

# --help names what the Windows build does with a Windows path, not the Wine prefix of Linux.
wine "$windows" --help >"$work/help.txt" 2>&1
grep -q 'GAME_FOLDER' "$work/help.txt" && ! grep -qi 'wine' "$work/help.txt" ||
  fail "limbrig-render.exe --help"
ok "limbrig-render.exe --help says nothing of Wine"

# Every DLL a file of the folder imports is in the folder, or is one of Windows: an API set
# (api-ms-win-*, ext-ms-*) or a DLL that the Wine prefix's system folder holds.
system32=$WINEPREFIX/drive_c/windows/system32
while read -r file; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    [ -n "$(find "$folder" -maxdepth 1 -iname "$dll")" ] && continue
    [[ ${dll,,} == api-ms-win-* || ${dll,,} == ext-ms-* ]] && continue
    [ -n "$(find "$system32" -maxdepth 1 -iname "$dll")" ] ||
      fail "${file#"$folder"/} imports $dll, which is neither in the folder nor one of Windows"
  done
done < <(find "$folder" -iname '*.exe' -o -iname '*.dll')
ok "every DLL the folder's files import is in the folder or one of Windows"

# The manifest is kept as text in the programs' resources.
for program in limbrig limbrig-render; do
  for setting in longPathAware activeCodePage supportedOS; do
    grep -q "<$setting" "$folder/$program.exe" || fail "$program.exe has no $setting"
  done
done
grep -q '<dpiAwareness' "$folder/limbrig.exe" || fail "limbrig.exe has no dpiAwareness"
ok "both programs carry their application manifest"

# A game folder and a picture whose paths are longer than 260 characters.
long=$work/long
for part in $(seq 1 12); do long=$long/folder-with-a-long-name-$part; done
mkdir -p "$long"
cp -r "$sample" "$long/game"
wine "$windows" "$long/game" 2 "$long/breed.png" >/dev/null
"$linux" "$sample" 2 "$work/linux/long.png" >/dev/null
cmp "$work/linux/long.png" "$long/breed.png" || fail "paths of ${#long} characters"
ok "limbrig-render.exe reads a game folder and writes a picture at paths of ${#long} characters"

wineserver -k 2>/dev/null || true
xvfb-run -a -s '-screen 0 1280x1024x24' bash scripts/check-windows-window.sh "$folder" \
  "$PWD/build/windows/limbrig-$version-windows-x86_64-setup.exe" "$linux" "$sample"
