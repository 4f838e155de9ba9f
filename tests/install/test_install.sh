#!/usr/bin/env bash
# Installs the trainer into a DESTDIR and builds its Debian package, then checks both.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "0 passed, 1 failed"; exit 1; }

DESTDIR="$work/root" cmake --install "$build_dir" --prefix /usr >/dev/null
root="$work/root/usr"
for file in bin/accords share/applications/accords.desktop share/doc/accords/README.md; do
  [ -f "$root/$file" ] || fail "$file is not installed"
done
[ -x "$root/bin/accords" ] || fail "the program is not executable"
for size in 32 48 64 128 256; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/accords.png"
  [ -f "$icon" ] || fail "no $size px icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the $size px icon has the wrong size"
done
desktop-file-validate "$root/share/applications/accords.desktop" || fail "desktop-file-validate"
grep -qx "Name=Reconnaissance auditive d'accords" "$root/share/applications/accords.desktop" || fail "launcher name"
grep -qx "Categories=Education;Music;" "$root/share/applications/accords.desktop" || fail "launcher categories"

(cd "$work" && cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/accords_*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = accords ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libfluidsynth3 timgm6mb-soundfont fonts-comic-neue fonts-liberation2; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/accords ./usr/share/applications/accords.desktop \
            ./usr/share/icons/hicolor/256x256/apps/accords.png ./usr/share/doc/accords/README.md; do
  grep -qx "$file" <<<"$contents" || fail "the package lacks $file"
done
echo "install and package: ok"
