#!/usr/bin/env bash
# Starts the program under Xvfb with a throw-away settings folder and a fake game folder, and saves a
# screenshot of the screen to screenshot.png.
set -euo pipefail
program=$(readlink -f "$1")
out=$(pwd)/screenshot.png
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game/baseq3" "$work/config/Tarvane"
touch "$work/game/Quake3.exe"
printf '[Options]\nQuake3Path=%s/game/\nWindow%%20Status=0\nWindow%%20Width=16000\nWindow%%20Height=11000\nWindow%%20Top=0\nWindow%%20Left=0\n' "$work" \
    > "$work/config/Tarvane/Tarvane.ini"
XDG_CONFIG_HOME="$work/config" xvfb-run -a -s "-screen 0 1280x900x24" bash -c \
    "\"$program\" & pid=\$!; sleep ${SHOT_DELAY:-3}; import -window root \"$out\"; kill \$pid"
echo "wrote $out"
