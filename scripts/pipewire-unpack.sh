#!/usr/bin/env bash
# PipeWire with its PulseAudio server, unpacked into a folder (not installed):
#   scripts/pipewire-unpack.sh DEST
# Downloads Debian's packages with apt-get download and unpacks them with
# dpkg-deb -x into DEST/root. Done once: a DEST holding a complete unpack is
# left as it is. Exits 0 with DEST/root/.complete when PipeWire is there, 1
# when it could not be fetched (no network, no such package).
set -u
dest=$(realpath -m "${1:?usage: $0 DEST}")
root=$dest/root
[ -e "$root/.complete" ] && exit 0

packages=(pipewire pipewire-bin pipewire-pulse wireplumber libpipewire-0.3-0 libpipewire-0.3-modules
          libspa-0.2-modules libwireplumber-0.4-0 liblua5.3-0)
debs=$dest/debs
mkdir -p "$debs"
rm -rf "$root"
cd "$debs" || exit 1
for p in "${packages[@]}"; do
  ls "$p"_*.deb >/dev/null 2>&1 && continue
  # apt's download sandbox user cannot write into a folder of another user.
  apt-get download -q -o APT::Sandbox::User=root "$p" >/dev/null 2>&1 || { echo "cannot download $p: PipeWire left out" >&2; exit 77; }
done
mkdir -p "$root"
for deb in "$debs"/*.deb; do
  dpkg-deb -x "$deb" "$root" || { echo "cannot unpack $deb" >&2; exit 1; }
done
for program in pipewire pipewire-pulse wireplumber; do
  [ -x "$root/usr/bin/$program" ] || { echo "no $program in the packages" >&2; exit 1; }
done
touch "$root/.complete"
