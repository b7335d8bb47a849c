#!/usr/bin/env bash
# Sets up, builds and runs every test: logic, window (offscreen) and
# end-to-end tests (Xvfb with real input and a null audio sink).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
ctest --test-dir build --output-on-failure -j2 "$@"
