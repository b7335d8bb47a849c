#!/usr/bin/env bash
# The built Debian package, unpacked into a temporary root: lintian finds no
# tag beyond those the package notes explain, the desktop entry and the
# AppStream metadata (with its address and screenshots) validate, there are
# no maintainer scripts, every file is where the package means it to be,
# Depends names the run-time packages, and the installed program answers its
# command line without a display.
#   check_package.sh DEB VERSION
set -u
deb=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -f "$deb" ] || { echo "FAIL: no package $deb"; exit 1; }

echo "== lintian (every tag fails but those the package notes explain: packaging/lintian-overrides)"
# Its temporaries (it leaves an mldbm-elf-* file behind) go with the work folder.
TMPDIR=$work lintian --fail-on error,warning,info --display-info --tag-display-limit 0 "$deb" || fail "lintian reports tags"

root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }

echo "== desktop entry"
desktop=$root/usr/share/applications/orbika.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
for key in 'Name=' 'Name\[pl\]=' 'Comment\[pl\]=' 'Keywords\[pl\]=' 'Exec=orbika$' 'Icon=orbika$' 'Categories=.*Education;'; do
  grep -q "^$key" "$desktop" || fail "the desktop entry has no line $key"
done

echo "== AppStream"
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q '<p xml:lang="pl">' "$metainfo" || fail "no Polish description"
grep -q "<release version=\"$version\"" "$metainfo" || fail "no release $version"
# The project's address, the package's Homepage, and screenshots published
# below it that are the very files the package ships.
homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$metainfo")
[ -n "$homepage" ] || fail "no homepage in the AppStream metadata"
[ "$(dpkg-deb -f "$deb" Homepage)" = "$homepage" ] || fail "Homepage '$(dpkg-deb -f "$deb" Homepage)' is not $homepage"
images=$(sed -n 's|.*<image type="source">\(.*\)</image>.*|\1|p' "$metainfo")
[ "$(wc -w <<<"$images")" -ge 2 ] || fail "fewer than two screenshots: $images"
for image in $images; do
  name=${image#"$homepage"/screenshots/}
  [ "$name" != "$image" ] || fail "screenshot $image is not under $homepage/screenshots/"
  size=$(identify -format '%m %wx%h' "$root/usr/share/orbika/screenshots/$name" 2>/dev/null)
  case $size in
    "PNG "[0-9][0-9][0-9]x[0-9][0-9][0-9]) ;;
    *) fail "screenshot $name is not shipped as a window-sized PNG: '$size'" ;;
  esac
done

echo "== files"
lib=$root/usr/lib/orbika
for f in orbika orbika-films.so orbika-class.so orbika.hlp ciagi.fas k_wyrazy.fas d_wyrazy.fas zdania.fas ed_3/lek_1.bmp ed_3/lek_24.bmp \
         fx_snd fx_mov fx_key ed_1 ed_2; do
  [ -e "$lib/$f" ] || fail "missing /usr/lib/orbika/$f"
done
[ -x "$lib/orbika" ] && [ ! -L "$lib/orbika" ] || fail "the program is not an executable in /usr/lib/orbika"
[ ! -e "$root/usr/share/orbika/orbika" ] || fail "a program in /usr/share/orbika"
for entry in "$root"/usr/share/orbika/*; do
  name=${entry##*/}
  [ "$(readlink "$lib/$name")" = "../../share/orbika/$name" ] || fail "/usr/lib/orbika/$name is not a link to /usr/share/orbika/$name"
done
for f in orbika.portable konfig.dat wyniki.dat wyniki.tmp; do
  [ ! -e "$lib/$f" ] && [ ! -e "$root/usr/share/orbika/$f" ] || fail "$f is in the package"
done
[ "$(readlink "$root/usr/bin/orbika")" = ../lib/orbika/orbika ] || fail "/usr/bin/orbika is not a link to ../lib/orbika/orbika"
for size in 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/orbika.png
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "no ${size}x${size} icon"
done
for f in usr/share/man/man6/orbika.6.gz usr/share/doc/orbika/copyright usr/share/doc/orbika/changelog.gz; do
  [ -f "$root/$f" ] || fail "missing /$f"
done
# Everything the package holds lies in these places.
unexpected=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' |
  grep -vE '^/$|^/usr/$|^/usr/(bin|lib|share)/$|^/usr/bin/orbika$|^/usr/lib/orbika/|^/usr/share/(orbika|applications|icons|metainfo|man|doc|lintian)/' )
[ -z "$unexpected" ] || fail "unexpected paths: $unexpected"

echo "== maintainer scripts"
# The modules beside the program are loaded by path: no ldconfig, no trigger, no scripts.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')
[ "$control" = "control md5sums " ] || fail "the control part holds more than control and md5sums: $control"

echo "== Depends"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends"
for p in libc6 libqt6core6 libqt6widgets6 libqt6multimedia6 libx11-6 libpulse0 \
         gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav libqt6sql6-sqlite fonts-liberation2; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p"
done
grep -qE "(^|, )qt6-translations-l10n( |,|$)" <<<"$(dpkg-deb -f "$deb" Recommends)" ||
  fail "Recommends lacks qt6-translations-l10n"

echo "== command line of the installed program"
"$here/../app/check_command_line.sh" "$root/usr/bin/orbika" "$version" || fail "command line"

[ "$failures" = 0 ] && echo "package $deb: fine"
exit "$failures"
