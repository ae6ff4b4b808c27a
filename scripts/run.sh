#!/usr/bin/env bash
# Builds Limbrig and opens it on the bundled sample game. Without a display it renders the
# sample creature to a PNG instead. Extra arguments go to the window (or to the renderer).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

build=build/release
game="$build/sample-game"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/app/limbrig" "$game" "$@"
fi

out="$build/sample-creature.png"
"$build/cli/limbrig-render" "$@" "$game" 2 "$out"
echo "No display found: rendered the sample creature to $out"
