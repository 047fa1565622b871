# SPDX-License-Identifier: GPL-3.0-or-later
# What the real-window tests share, sourced once they have set $out: the
# tools they need, each scenario's own settings and runtime folders, openbox,
# the waits for windows, clicks into a window's client area and the
# comparison of two screen pictures.

for tool in xvfb-run xdotool import xprop xwininfo openbox; do
    command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done

pid=""
wm_pid=""
scenario=""

# The scenario $1 starts from no settings, in folders of its own; the
# settings file is $settings.
use_own_folders() {
    scenario=$1
    export QT_QPA_PLATFORM=xcb
    export XDG_CONFIG_HOME="$out/config-$scenario"
    export XDG_RUNTIME_DIR="$out/runtime-$scenario"
    rm -rf "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    mkdir -p "$XDG_CONFIG_HOME"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    settings="$XDG_CONFIG_HOME/Lumtaris.ini"
}

# Ends the scenario as failed, keeping a picture of the screen.
fail() {
    echo "FAIL ($scenario): $*"
    import -window root "$out/failed-$scenario.png" 2>/dev/null || true
    exit 1
}

cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null || true
}
trap cleanup EXIT

# The program is started only once openbox manages windows: a window mapped
# while it starts may stay unmapped.
start_openbox() {
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    fail "openbox did not start"
}

# Waits up to 10 s for a visible window named $1; its id in $found.
wait_for_window() {
    found=$(timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -1) ||
        fail "no window \"$1\""
}

gone() {
    ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

# Waits for the window named $1 to close, up to $2 tenths of a second (10 s).
wait_until_gone() {
    for _ in $(seq "${2:-100}"); do
        gone "$1" && return 0
        sleep 0.1
    done
    fail "window \"$1\" still open"
}

# Waits until window $1 is the active one, so that keys go to it.
wait_until_active() {
    for _ in $(seq 100); do
        [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]] && return 0
        sleep 0.1
    done
    fail "window $1 never became active"
}

# The client area of window $1: CX, CY, CW, CH.
client_area() {
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "CX=" $4}
        /Absolute upper-left Y/ {print "CY=" $4} /Width:/ {print "CW=" $2}
        /Height:/ {print "CH=" $2}')"
}

# A click at ($2, $3) of window $1's client area.
click_at() {
    client_area "$1"
    xdotool mousemove --sync $((CX + $2)) $((CY + $3)) click 1
}

same_picture() {
    [[ $(compare -metric AE "$1" "$2" null: 2>&1 || true) == 0 ]]
}
