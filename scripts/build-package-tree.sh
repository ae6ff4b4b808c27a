#!/usr/bin/env bash
# Builds the release preset as the Debian package is made from it, in build/package: installed
# under /usr, without the tests and benchmarks, and with BUILD_SHARED_LIBS=ON, which must change
# nothing in what is installed.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release -B build/package -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_SHARED_LIBS=ON \
  -DLIMBRIG_BUILD_TESTS=OFF -DLIMBRIG_BUILD_BENCH=OFF >/dev/null
cmake --build build/package -j "$(nproc)"
