#!/usr/bin/env bash
# Checks the Debian package without installing it: unpacks it into a scratch folder, validates its menu entry
# and its AppStream metainfo, and starts the unpacked program through its link in usr/bin, under Xvfb with
# openbox and with a throw-away data and options folder, until its first window shows; then ends it.
#   check-package.sh PACKAGE
set -euo pipefail
deb=$(readlink -f "$1")
bash "$(dirname "$0")/install-deps.sh" desktop-file-utils appstream file xvfb xauth openbox xdotool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg-deb -x "$deb" "$root"

for entry in "$root"/usr/share/applications/*.desktop; do
    # It fails on an error only; a warning fails the check too.
    report=$(desktop-file-validate "$entry" 2>&1) || { echo "$report"; exit 1; }
    if grep -E ': (error|warning): ' <<<"$report"; then exit 1; fi
    echo "desktop entry valid: ${entry#"$root"}"
done
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
# The menu entry's icon in each of the theme's usual sizes, each a picture of its size, and scalable.
icon=$(sed -n 's/^Icon=//p' "$root"/usr/share/applications/*.desktop)
for size in 16 22 24 32 48 64 128 256 512; do
    png="$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png"
    file -b "$png" | grep -q "^PNG image data, $size x $size," || { echo "no ${size}x$size icon: ${png#"$root"}"; exit 1; }
done
file -b "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" | grep -q "^SVG" || { echo "no scalable icon"; exit 1; }
echo "icons: $icon in 9 sizes and scalable"

# What the program reads beside its real file, where the link leads.
program_dir=$(dirname "$(readlink -f "$root/usr/bin/tarvane")")
for f in Tarvane tarvane-console libtarvane_network.so Cvars.dat configs/Default.tvx; do
    [ -f "$program_dir/$f" ] || { echo "${program_dir#"$root"}/$f is missing"; exit 1; }
done

mkdir -p "$work/data" "$work/config"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" WM_READY="$work/wm-ready" PROGRAM="$root/usr/bin/tarvane"
# openbox runs the command once it manages the screen; the program's window is found by its process.
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
    openbox --startup "touch $WM_READY" >/dev/null 2>&1 &
    for i in $(seq 100); do [ -e "$WM_READY" ] && break; sleep 0.1; done
    "$PROGRAM" & pid=$!
    shown=0
    timeout 120 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null && shown=1
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ "$shown" = 1 ] || { echo "the unpacked program showed no window"; exit 1; }'
# Named after the program file the link leads to, as the installed program names it.
[ -d "$XDG_DATA_HOME/Tarvane/Data" ] || { echo "the unpacked program made no data folder"; exit 1; }
echo "the unpacked program showed its first window"
