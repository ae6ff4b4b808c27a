#!/usr/bin/env bash
# Builds the release preset as the package is made from it (scripts/build-package-tree.sh),
# installs it into a temporary prefix and runs the installed programs from another folder on
# the installed sample game; checks the installed manual pages, desktop entry and metainfo;
# then builds the Debian package and runs lintian on it, where an error fails. Prints one
# "check: ... ok" line per check passed.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
version=$(sed -n 's/^project(limbrig VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

bash scripts/install-deps.sh package

build=build/package
bash scripts/build-package-tree.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

ok() { echo "check: $* ok"; }
fail() {
  echo "check: $* FAILED" >&2
  exit 1
}

# From a folder that is neither the build nor the prefix, with no display.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset DISPLAY WAYLAND_DISPLAY

game=$("$prefix/bin/limbrig-render" --sample-game)
[ "$game" = "$prefix/share/limbrig/sample-game" ] || fail "--sample-game printed '$game'"
ok "the installed renderer finds the installed sample game"

size=$("$prefix/bin/limbrig-render" --pose head=5 "$game" 2 norn.png)
[[ $size =~ ^Image:\ [0-9]+×[0-9]+$ ]] && [ -s norn.png ] ||
  fail "rendering the sample game: '$size'"
"$prefix/bin/limbrig-render" --sheet ages "$game" ABCD ages.gif >/dev/null
[ -s ages.gif ] || fail "a sheet of the sample game's creature"
ok "the installed renderer draws the installed sample game"

for program in limbrig limbrig-render; do
  if ldd "$prefix/bin/$program" | grep -q liblimbrig; then
    fail "$program links a library of its own build"
  fi
done
ok "the installed programs need no library of the build"

for program in limbrig limbrig-render; do
  if readelf -d "$prefix/bin/$program" | grep -q -E '\((RUNPATH|RPATH)\)'; then
    fail "$program has a library search path of its own"
  fi
done
ok "the installed programs have no RUNPATH"

[ "$("$prefix/bin/limbrig" --version)" = "Limbrig $version" ] ||
  fail "limbrig --version without a display"
"$prefix/bin/limbrig" --help | grep -q GAME_FOLDER || fail "limbrig --help without a display"
ok "limbrig --help and --version without a display"

# The window starts on the installed sample game and stays open until it is ended.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$prefix/bin/limbrig" "$game" >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the installed window ended with $status"
ok "the installed window opens"

for page in limbrig limbrig-render; do
  warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
done
ok "man limbrig and man limbrig-render"

desktop-file-validate "$prefix/share/applications/io.github.limbrig.Limbrig.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.limbrig.Limbrig.metainfo.xml" \
  >/dev/null
[ -f "$prefix/share/icons/hicolor/scalable/apps/io.github.limbrig.Limbrig.svg" ] ||
  fail "the icon named after the desktop entry"
ok "desktop-file-validate and appstreamcli validate"

# An exported creature is recognised by its name and by its first bytes, and opens in the
# window through the desktop entry: the launcher runs "limbrig FILE". A stand-in for the window
# on PATH records the command line the desktop gives it.
mime=$work/mime-data
mkdir -p "$mime"
cp -r "$prefix/share/mime" "$prefix/share/applications" "$mime/"
update-mime-database "$mime/mime"
update-desktop-database "$mime/applications"
export_file=$(find "$prefix/share/limbrig/sample-game" -iname '*.exp' | LC_ALL=C sort | head -n 1)
if [ -n "$export_file" ]; then
  cp "$export_file" "$work/creature.exp"
else
  printf '\377\377\001\000\010\000Creature' >"$work/creature.exp"
fi
cp "$work/creature.exp" "$work/creature-renamed.dat"
type=$(XDG_DATA_DIRS=$mime:/usr/share gio info -a standard::content-type "$work/creature.exp" |
  sed -n 's/^ *standard::content-type: //p')
[ "$type" = application/x-creatures-export ] || fail "the type of an .exp file is '$type'"
type=$(XDG_DATA_DIRS=$mime:/usr/share gio info -a standard::content-type \
  "$work/creature-renamed.dat" | sed -n 's/^ *standard::content-type: //p')
[ "$type" = application/x-creatures-export ] || fail "the type of an exported creature by its bytes is '$type'"
mkdir "$work/stand-in"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s"\n' "$work/launched.txt" >"$work/stand-in/limbrig"
chmod +x "$work/stand-in/limbrig"
XDG_DATA_DIRS=$mime:/usr/share PATH=$work/stand-in:$PATH gio open "$work/creature.exp"
for _ in $(seq 1 50); do [ -s "$work/launched.txt" ] && break; sleep 0.1; done
[ "$(cat "$work/launched.txt" 2>/dev/null)" = "$work/creature.exp" ] ||
  fail "opening an .exp ran: $(cat "$work/launched.txt" 2>/dev/null)"
ok "an exported creature is recognised and opens in the window through the desktop entry"

bash -c "source /usr/share/bash-completion/bash_completion &&
  source '$prefix/share/bash-completion/completions/limbrig-render' &&
  complete -p limbrig-render" >/dev/null || fail "the installed completion"
ok "the installed bash completion"

cd "$repo"
rm -f "$build"/limbrig_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/limbrig_*.deb)
lintian --fail-on error --info "$deb"
ok "lintian on $(basename "$deb")"
