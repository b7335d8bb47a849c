#!/usr/bin/env bash
# Sets up, builds and starts the course from its program folder build/orbika/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<'TXT'
There is no graphical display here (DISPLAY is not set), so the course cannot open its windows.
The course is built in build/orbika/. To start it in a virtual X server:
    xvfb-run -a -s "-screen 0 1280x800x24" build/orbika/orbika
TXT
  exit 1
fi
exec build/orbika/orbika
