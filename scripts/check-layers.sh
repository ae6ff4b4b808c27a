#!/usr/bin/env bash
# Holds every #include of the core, the renderer and the window to its level: a file may include
# only its own folder and the folders below it (ARCHITECTURE.md draws the levels), and nothing but
# the window includes a Qt header. Prints each include that crosses a level the wrong way with
# its file and line, and exits 1 if there is any. An optional argument names the tree to check.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A allowed=(
  [base]="base"
  [figure]="base figure"
  [gamefolder]="base gamefolder"
  [formats]="base gamefolder formats"
  [export]="base figure export"
  [create]="base figure gamefolder formats export create"
  [pictures]="base figure gamefolder formats create export pictures"
  [cli]="base figure gamefolder formats create export pictures cli"
  [app]="base figure gamefolder formats create export pictures app"
)

problems=0
for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  while IFS=: read -r file line text; do
    target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^/"]*\)\/.*/\1/p' <<<"$text")
    if [ -n "$target" ] && [ -d "$target" ] && [[ " ${allowed[$folder]} " != *" $target "* ]]; then
      echo "$file:$line: $folder may not include $target: $text"
      problems=1
    fi
    if [ "$folder" != app ] && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' <<<"$text"; then
      echo "$file:$line: only app/ includes Qt: $text"
      problems=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' --include='*.h' --include='*.cpp' "$folder")
done

if [ "$problems" -ne 0 ]; then
  echo "check-layers: includes cross the levels of ARCHITECTURE.md" >&2
  exit 1
fi
echo "check: layers ok"
