#!/usr/bin/env bash
# Checks the Windows build with the window (scripts/build-windows.sh --installer) under Wine on
# an X display (scripts/check-windows.sh runs it under xvfb-run): limbrig.exe of the folder
# draws the sample game's creature pixel for pixel as limbrig-render does; the installer
# installs silently, the installed window starts and draws, an exported creature opened through
# its file type starts the installed window on it, and the uninstaller removes everything it
# installed, with the settings when asked. Prints one "check: ... ok" line per check passed.
#
#   bash scripts/check-windows-window.sh WINDOWS_FOLDER INSTALLER LINUX_RENDERER SAMPLE_GAME
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$1 installer=$2 linux=$3 sample=$4
version=$(sed -n 's/^project(limbrig VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
# A prefix of its own; Wine's menu builder stays off, so that nothing is written to the
# desktop of the machine the check runs on.
export WINEPREFIX=$work/wine WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
wineboot --init >/dev/null 2>&1
wineserver -w

ok() { echo "check: $* ok"; }
fail() {
  echo "check: $* FAILED" >&2
  [ -f "$work/screen.png" ] && cp "$work/screen.png" "${LIMBRIG_CHECK_SHOTS:-/tmp}/limbrig-check-failed.png"
  exit 1
}

# The id of the main window, once it is shown (within $1 seconds).
wait_for_window() {
  local id="" i
  for ((i = 0; i < $1 * 2; ++i)); do
    id=$(xdotool search --onlyvisible --name "^Limbrig ${version//./\\.}\$" 2>/dev/null |
      head -n 1 || true)
    [ -n "$id" ] && break
    sleep 0.5
  done
  echo "$id"
}

# Presses Create (F5) in the window $1 and checks that its picture is the renderer's PNG $2.
check_picture() {
  local id=$1 png=$2 X Y WIDTH HEIGHT SCREEN size
  eval "$(xdotool getwindowgeometry --shell "$id")"
  # A click on the window's empty lower right corner gives it the keyboard.
  xdotool mousemove $((X + WIDTH - 4)) $((Y + HEIGHT - 4)) click 1
  sleep 0.5
  xdotool key F5
  sleep 2
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" -depth 8 "rgb:$work/screen.rgb"
  convert "$png" -depth 8 "rgba:$work/picture.rgba"
  size=$(identify -format '%w %h' "$png")
  perl scripts/find-picture.pl "$work/screen.rgb" "$WIDTH" "$work/picture.rgba" $size >/dev/null
}

# Ends the window's process $1 and Wine's.
end_window() {
  kill "$1" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

"$linux" "$sample" 2 "$work/breed.png" >/dev/null

# ---- The folder ------------------------------------------------------------------------------

game_copy=$work/game
cp -r "$sample" "$game_copy"
wine "$folder/limbrig.exe" "$game_copy" >/dev/null 2>&1 &
pid=$!
id=$(wait_for_window 60)
[ -n "$id" ] || fail "limbrig.exe shows its window"
check_picture "$id" "$work/breed.png" ||
  fail "limbrig.exe draws the sample game's creature as limbrig-render does"
end_window "$pid"
ok "limbrig.exe draws the sample game's creature as limbrig-render does"

# ---- The installer ---------------------------------------------------------------------------

# What the prefix holds before: every file and folder, and every registry line that could be
# Limbrig's.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . | grep -v '^\./users/[^/]*/Temp\(/\|$\)' | LC_ALL=C sort)
  { grep -E -i -h 'limbrig|\\\.exp' "$WINEPREFIX"/*.reg || true; } | sed 's/\] [0-9]*$/]/' |
    LC_ALL=C sort
}
# The window of the folder has left its settings; the installed one starts without them.
wine reg delete 'HKCU\Software\Limbrig' /f >/dev/null 2>&1
# Wine writes the registry's files when its server ends.
wineserver -w
# The folder of the programs installed for one user, which Windows 10 and 11 keep whether
# anything is installed there or not.
mkdir -p "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Programs"
snapshot >"$work/before.txt"

for mode in CurrentUser AllUsers; do
  wine "$installer" /S "/$mode"
  wineserver -w
  if [ $mode = CurrentUser ]; then
    target=$(wine cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')\\Programs\\Limbrig
    classes='HKCU\Software\Classes'
  else
    target='C:\Program Files\Limbrig'
    classes='HKLM\Software\Classes'
  fi
  unix_target=$(winepath -u "$target")
  (cd "$folder" && find . -type f | LC_ALL=C sort) >"$work/built.txt"
  (cd "$unix_target" && find . -type f ! -name Uninstall.exe | LC_ALL=C sort) >"$work/installed.txt"
  diff "$work/built.txt" "$work/installed.txt" >&2 ||
    fail "the $mode installer installs the files of the folder"
  diff -r "$folder" "$unix_target" -x Uninstall.exe >&2 ||
    fail "the $mode installer installs the files of the folder unchanged"
  wine reg query "$classes\\Limbrig.ExportedCreature\\shell\\open\\command" >/dev/null 2>&1 ||
    fail "the $mode installer registers the .exp file type"
  ok "the installer installs for $mode"

  wine "$target\\limbrig.exe" "$target\\sample-game" >/dev/null 2>&1 &
  pid=$!
  id=$(wait_for_window 60)
  [ -n "$id" ] || fail "the installed limbrig.exe shows its window"
  check_picture "$id" "$work/breed.png" || fail "the installed limbrig.exe draws"
  end_window "$pid"
  ok "the program installed for $mode starts and draws the installed sample game"

  # Windows joins the classes of the user and of the machine; Wine reads those of the machine
  # alone, so only the installation for everyone is opened by its file type here.
  if [ $mode = AllUsers ]; then
    export_file=$(find "$sample" -iname '*.exp' | LC_ALL=C sort | head -n 1)
    if [ -n "$export_file" ]; then
      cp "$export_file" "$WINEPREFIX/drive_c/users/creature.exp"
    else
      # The start of an exported creature, enough to pick the program it opens in.
      printf '\377\377\001\000\010\000Creature' >"$WINEPREFIX/drive_c/users/creature.exp"
    fi
    wine start 'C:\users\creature.exp' >/dev/null 2>&1
    id=$(wait_for_window 60)
    started=$(ps -eo args | grep -F "$target\\limbrig.exe" | grep -v grep || true)
    [ -n "$id" ] && [[ $started == *'C:\users\creature.exp'* ]] ||
      fail "an .exp opened through its file type starts the installed window on it ($started)"
    end_window ""
    rm "$WINEPREFIX/drive_c/users/creature.exp"
    ok "an .exp opened through its file type starts the installed window on it"
  fi

  # The window keeps its settings under HKCU\Software\Limbrig; the first uninstall keeps them,
  # the second is asked to remove them.
  options=()
  [ $mode = AllUsers ] && options=(/RemoveSettings)
  wine reg query 'HKCU\Software\Limbrig' >/dev/null 2>&1 || fail "the window keeps its settings"
  wine "$target\\Uninstall.exe" /S "/$mode" "${options[@]}"
  wineserver -w
  # The uninstaller runs from a copy in the temporary folder that Windows removes at the next
  # start; so does Wine's.
  wineboot -r >/dev/null 2>&1
  wineserver -w
  if [ $mode = CurrentUser ]; then
    wine reg query 'HKCU\Software\Limbrig' >/dev/null 2>&1 ||
      fail "the uninstaller keeps the settings when not asked to remove them"
  else
    snapshot >"$work/after.txt"
    diff "$work/before.txt" "$work/after.txt" >&2 ||
      fail "the uninstallers leave nothing behind"
  fi
  ok "the uninstaller for $mode removes what was installed"
done
