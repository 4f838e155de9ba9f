#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the trainer into a DESTDIR and builds its Debian package, then checks both as a
# distribution would: the files, the launcher, the AppStream metadata, the manual page,
# the copyright and changelog, and lintian on the package.
set -euo pipefail
build_dir=$1
font_faces=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "0 passed, 1 failed"; exit 1; }

app_id=org.vellarinde.Accords
desktop=share/applications/$app_id.desktop
metainfo=share/metainfo/$app_id.metainfo.xml
manpage=share/man/man1/accords.1.gz
doc=share/doc/accords
devoir_launcher=share/applications/$app_id.Devoir.desktop
mime=share/mime/packages/$app_id.xml
installed_files=(bin/accords "$desktop" "$metainfo" "$manpage" "$devoir_launcher" "$mime"
                 "$doc/README.md" "$doc/copyright" "$doc/changelog.gz")

DESTDIR="$work/root" cmake --install "$build_dir" --prefix /usr >/dev/null
root="$work/root/usr"
for file in "${installed_files[@]}"; do
  [ -f "$root/$file" ] || fail "$file is not installed"
done
[ -x "$root/bin/accords" ] || fail "the program is not executable"
# The sound module, where the installed program looks for it: it lists the MIDI ports quietly.
module=$(cd "$root" && find . -name accords_sound.so)
[[ "$module" == ./lib*/accords/modules/accords_sound.so ]] || fail "the sound module is not in <libdir>/accords/modules: $module"
said=$("$root/bin/accords" --list-midi-ports 2>&1 >/dev/null) || fail "the installed program cannot list the MIDI ports: $said"
[ -z "$said" ] || fail "the installed program does not find its sound module: $said"
for size in 32 48 64 128 256; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/accords.png"
  [ -f "$icon" ] || fail "no $size px icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the $size px icon has the wrong size"
done

desktop-file-validate "$root/$desktop" || fail "desktop-file-validate"
desktop-file-validate "$root/$devoir_launcher" || fail "desktop-file-validate (the devoirs' launcher)"
grep -qx "MimeType=application/x-accords-devoir;" "$root/$devoir_launcher" || fail "the devoirs' launcher declares no MIME type"
grep -qx "Exec=accords --devoir %f" "$root/$devoir_launcher" || fail "the devoirs' launcher does not open a devoir"
# The MIME types read as shared-mime-info reads them: a devoir by its glob.
if command -v update-mime-database >/dev/null; then
  mkdir -p "$work/mime/packages" && cp "$root/$mime" "$work/mime/packages/"
  update-mime-database "$work/mime" >/dev/null 2>&1 || fail "update-mime-database refuses $mime"
  grep -q "application/x-accords-devoir:\*\.accords\$" "$work/mime/globs" || fail "no glob *.accords for the devoirs"
fi
grep -qx "Name=Reconnaissance auditive d'accords" "$root/$desktop" || fail "launcher name"
grep -qx "Categories=Education;Music;" "$root/$desktop" || fail "launcher categories"
# validate-tree also checks that the metainfo's launchable names an installed launcher.
appstreamcli validate --no-net "$root/$metainfo" >/dev/null || fail "appstreamcli validate: $(appstreamcli validate --no-net "$root/$metainfo")"
appstreamcli validate-tree --no-net "$work/root" >/dev/null || fail "appstreamcli validate-tree: $(appstreamcli validate-tree --no-net "$work/root")"

warnings=$(LC_ALL=fr_FR.UTF-8 MANWIDTH=80 man --warnings -l "$root/$manpage" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"
page=$(LC_ALL=fr_FR.UTF-8 MANWIDTH=80 man -l "$root/$manpage" 2>/dev/null)
for heading in NOM SYNOPSIS DESCRIPTION OPTIONS "CODE DE RETOUR" ENVIRONNEMENT FICHIERS BOGUES COPYRIGHT; do
  grep -qx "$heading" <<<"$page" || fail "the manual page has no $heading section"
done
[ "$(man -M "$root/share/man" -w accords)" = "$root/$manpage" ] || fail "man accords does not find the page"

copyright="$root/$doc/copyright"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" || fail "copyright format"
grep -qx 'License: GPL-3+' "$copyright" || fail "the copyright file does not name GPL-3+"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" || fail "the copyright file does not point to the licence text"
[ "$(gzip -dc "$root/$doc/changelog.gz" | head -c 8)" = "accords " ] || fail "changelog.gz is not a Debian changelog"

(cd "$work" && cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/accords_*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = accords ] || fail "package name"
version=$(dpkg-deb -f "$deb" Version)
gzip -dc "$root/$doc/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] || fail "the changelog's latest entry is not version $version"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$root/$metainfo" || fail "the metainfo has no release $version"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libqt6widgets6 libfluidsynth3 qt6-qpa-plugins qt6-translations-l10n timgm6mb-soundfont fonts-comic-neue fonts-liberation2; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
# Every face the program draws with comes from a package that the package depends on (a
# missing font draws boxes, without any warning).
depended=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/^ *//; s/ *$//')
faces=$(env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" "$font_faces") || fail "the font faces cannot be listed"
[ -n "$faces" ] || fail "no font face listed"
while IFS=$'\t' read -r family weight lacks; do
  [ -z "$lacks" ] || fail "$family lacks characters that the program draws with it: $lacks"
  [ "$weight" = bold ] && pattern="$family:bold" || pattern="$family"
  file=$(fc-match -f '%{file}' "$pattern")
  [[ ",$(fc-match -f '%{family}' "$pattern")," == *",$family,"* ]] || fail "fontconfig does not find $family"
  package=$(dpkg -S "$(readlink -f "$file")" 2>/dev/null | head -n 1 | cut -d: -f1) || true
  [ -n "$package" ] || fail "the face $family ($file) comes from no package"
  grep -qxF "$package" <<<"$depended" || fail "the program draws with $family from $package, which the package does not depend on: $depends"
done <<<"$faces"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in "${installed_files[@]}" share/icons/hicolor/256x256/apps/accords.png "${module#./}"; do
  grep -qx "./usr/$file" <<<"$contents" || fail "the package lacks /usr/$file"
done

# Errors and warnings fail; informational tags (hardening flags of a Debug build, French
# words taken for English misspellings) do not.
lintian_report=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian: $lintian_report"
echo "install and package: ok"
