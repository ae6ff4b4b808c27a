#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors,
# and runs every test (the window's tests offscreen and, where xvfb-run exists, under X11).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh tests
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)"
ctest --preset ci -j "$(nproc)"
