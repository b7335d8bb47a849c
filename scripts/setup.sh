#!/usr/bin/env bash
# Installs what the course needs on Debian 12 (only what is missing) and builds
# it in Release into build/, giving the program folder build/orbika/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build ccache
  qt6-base-dev qt6-multimedia-dev libx11-dev libpulse-dev libqt6sql6-sqlite libsqlite3-dev
  # the class server: its module (libpq) and Qt's PostgreSQL driver; the tests' own server
  libpq-dev libqt6sql6-psql postgresql
  # the desktop's default sound, played in place of a missing message sound
  sound-theme-freedesktop
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  fonts-liberation2 ffmpeg
  # Qt's own words (the save dialog, message boxes) in Polish
  qt6-translations-l10n
  # tests: a real X server, input, a null audio sink, screenshots, fuzzing, a slowed rename (strace)
  strace xvfb xauth xdotool x11-xserver-utils x11-xkb-utils x11-utils pulseaudio pulseaudio-utils sox imagemagick python3
  # a Wayland session for the tests (Weston inside Xvfb, with XWayland) and Qt's Wayland platform
  weston xwayland qt6-wayland
  clang libclang-rt-14-dev
  # the Debian package and its checks, other accounts for the installed copy
  dpkg-dev lintian desktop-file-utils appstream util-linux
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
cmake --build build
