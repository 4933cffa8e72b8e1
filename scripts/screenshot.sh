#!/usr/bin/env bash
# Pictures of the program under Xvfb with the openbox window manager.
#   screenshot.sh PROGRAM               starts the program with a throw-away settings folder and a fake game
#                                       folder and saves the screen to screenshot.png
#   screenshot.sh PROGRAM TEST_APP DIR  also saves each window (main window with a document, options, cvar
#                                       dialog, add-cfg dialog, search) as DIR/NAME.png, driven by TEST_APP
set -euo pipefail
program=$(readlink -f "$1")
out=$(pwd)/screenshot.png
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game/baseq3" "$work/config/Tarvane"
touch "$work/game/Quake3.exe"
printf '[Options]\nQuake3Path=%s/game/\nWindow%%20Status=0\nWindow%%20Width=16000\nWindow%%20Height=11000\nWindow%%20Top=0\nWindow%%20Left=0\n' "$work" \
    > "$work/config/Tarvane/Tarvane.ini"
# openbox runs the command once it manages the screen.
with_wm='openbox --startup "touch $WM_READY" >/dev/null 2>&1 & for i in $(seq 100); do [ -e "$WM_READY" ] && break; sleep 0.1; done'
export WM_READY="$work/wm-ready"
XDG_CONFIG_HOME="$work/config" xvfb-run -a -s "-screen 0 1280x900x24" bash -c \
    "$with_wm; \"$program\" & pid=\$!; sleep ${SHOT_DELAY:-3}; import -window root \"$out\"; kill \$pid"
echo "wrote $out"
if [ $# -ge 3 ]; then
    tests=$(readlink -f "$2")
    mkdir -p "$3"
    rm -f "$WM_READY"
    TARVANE_SHOTS=$(readlink -f "$3") QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x900x24" bash -c \
        "$with_wm; \"$tests\" --gtest_also_run_disabled_tests --gtest_filter=Screenshots.DISABLED_EachWindow"
    echo "wrote the windows into $3"
fi
