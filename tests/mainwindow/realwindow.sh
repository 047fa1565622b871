#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program in a real X11 window under Xvfb: it starts, shows its main
# window, is closed through its menu "Datei" -> "Beenden" and leaves the
# parameters in its settings file; on a screen below 800 x 600 it refuses to
# start and ends with exit code 0 once its box is answered.
#   realwindow.sh <lumtaris executable> <folder for the screenshots>
set -euo pipefail
program=$1
out=$2
for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
mkdir -p "$out"

if [[ -z "${LUMTARIS_IN_XVFB:-}" ]]; then
    export LUMTARIS_IN_XVFB=1
    status=0
    xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$program" "$out" normal || status=$?
    [[ $status -eq 0 ]] || exit $status
    xvfb-run -a -s '-screen 0 1024x599x24' "$0" "$program" "$out" small
    exit $?
fi

scenario=$3
export QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$out/config-$scenario"
export XDG_RUNTIME_DIR="$out/runtime-$scenario"
rm -rf "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
settings="$XDG_CONFIG_HOME/Lumtaris.ini"

fail() {
    echo "FAIL ($scenario): $*"
    kill "$pid" 2>/dev/null || true
    exit 1
}

# Waits up to 10 s for the program to end; its exit code in $exit_code.
wait_for_end() {
    for _ in $(seq 100); do
        if ! kill -0 "$pid" 2>/dev/null; then
            exit_code=0
            wait "$pid" || exit_code=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}

"$program" &
pid=$!

if [[ $scenario == small ]]; then
    box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Programmstart LUMTARIS nicht möglich!$' | head -1) ||
        fail "no refusal box"
    import -window root "$out/lumtaris-small-screen.png"
    # Without a window manager the pointer decides where the keys go.
    eval "$(xdotool getwindowgeometry --shell "$box")"
    xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    xdotool key Return
    wait_for_end || fail "still running after the box was answered"
    [[ $exit_code -eq 0 ]] || fail "exit code $exit_code"
    [[ ! -e $settings ]] || fail "the settings file was written"
    echo "small screen refused, exit code 0"
    exit 0
fi

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Lumtaris$' | head -1) ||
    fail "no main window"
sleep 1
import -window root "$out/lumtaris-window.png"
colours=$(/usr/bin/convert "$out/lumtaris-window.png" -format %k info:)
[[ $colours -gt 8 ]] || fail "the screenshot shows $colours colours only"

# "Datei" in the menu bar, then "Beenden", its last item.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + 20)) $((Y + 10)) click 1
sleep 0.5
xdotool key Up Return
wait_for_end || fail "still running after Beenden"
[[ $exit_code -eq 0 ]] || fail "exit code $exit_code"
[[ -f $settings ]] || fail "no settings file"
for line in '[Setup]' 'Timer=350' 'RS1=50' 'RS2=45' 'V1=1000' 'V2=0'; do
    grep -qF -- "$line" "$settings" || fail "settings file lacks $line"
done
echo "window shown, closed by Beenden, settings written"
