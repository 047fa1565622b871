#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A headless install into a temporary prefix holds the programs, the help in
# German and English, the icon in every size, the menu entry and the
# AppStream description, the machine-readable copyright file, and the
# freedesktop validators accept them
# without a word (AppStream's pedantic note on the upper-case letter of the id
# excepted: the id is the installed name of the menu entry and stays).
#   check-install.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check-install.sh BUILD_DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
fail() {
    echo "FAIL: $*"
    status=1
}

for program in lumtaris lumtaris-tabelle; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program missing or not executable"
done

for name in Lumtaris.html Lumtaris.en.html; do
    help=$prefix/share/lumtaris/$name
    if [ ! -f "$help" ]; then
        fail "no help share/lumtaris/$name"
    elif ! grep -q 'name="inhalt"' "$help"; then
        fail "the installed help $name has no contents page"
    fi
done
[ -f "$prefix/share/lumtaris/Lumtaris.css" ] || fail "no style sheet of the help share/lumtaris/Lumtaris.css"

app=de.lumtaris.Lumtaris
desktop=$prefix/share/applications/$app.desktop
metainfo=$prefix/share/metainfo/$app.metainfo.xml
[ -f "$desktop" ] || fail "no menu entry $app.desktop"
[ -f "$metainfo" ] || fail "no AppStream description $app.metainfo.xml"
[ -f "$prefix/share/icons/hicolor/scalable/apps/lumtaris.svg" ] || fail "no scalable icon"
for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/lumtaris.png
    if [ ! -f "$icon" ]; then
        fail "no ${size}x${size} icon"
    elif ! file "$icon" | grep -q "PNG image data, $size x $size"; then
        fail "${size}x${size} icon is $(file -b "$icon")"
    fi
done

copyright=$prefix/share/doc/lumtaris/copyright
if [ ! -f "$copyright" ]; then
    fail "no share/doc/lumtaris/copyright"
else
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
        fail "the copyright file is not in the machine-readable format"
    grep -qx 'License: GPL-3+' "$copyright" || fail "the copyright file names no GPL-3+"
fi

if [ -f "$desktop" ]; then
    said=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate refuses $app.desktop"
    [ -z "$said" ] || fail "desktop-file-validate: $said"
    grep -qx 'Exec=lumtaris' "$desktop" || fail "the menu entry does not start lumtaris"
    grep -qx 'Icon=lumtaris' "$desktop" || fail "the menu entry does not name the icon"
fi
if [ -f "$metainfo" ]; then
    said=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1) ||
        fail "appstreamcli refuses $app.metainfo.xml: $said"
    notes=$(echo "$said" | grep -E '^[EWIP]: ' | grep -v 'cid-contains-uppercase-letter' || true)
    [ -z "$notes" ] || fail "appstreamcli: $notes"
    grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
        fail "the AppStream description names no project licence"
fi
if [ -f "$desktop" ] && [ -f "$metainfo" ]; then
    said=$("$(dirname "$0")/check-translations.py" "$desktop" "$metainfo") ||
        fail "the menu entry's and AppStream texts: $said"
fi

# The installed calculator runs from where it was put (no path into the build).
"$prefix/bin/lumtaris-tabelle" 1000 0 50 45 >/dev/null || fail "installed lumtaris-tabelle does not run"

[ $status -eq 0 ] && echo "install into a temporary prefix: complete"
exit $status
