#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program in a real X11 window under Xvfb: it starts, shows its main
# window, is closed through its menu "Datei" -> "Beenden" and leaves the
# parameters in its settings file; on a screen below 800 x 600 it refuses to
# start and ends with exit code 0 once its box is answered. Under the window
# manager openbox, driven by real keys and clicks: an ended run stays on
# screen after the next click, Return in the continuation dialog starts
# nothing, Escape in the abort question answers "&Nein", the main window's
# frame is 800 x 600, and the modal windows ask for their title bar alone and
# come back when minimised.
#   realwindow.sh <lumtaris executable> <folder for the screenshots>
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
# shellcheck source=realwindow-lib.sh
source "$(dirname "$0")/realwindow-lib.sh"

if [[ -z "${LUMTARIS_IN_XVFB:-}" ]]; then
    export LUMTARIS_IN_XVFB=1
    status=0
    xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$program" "$out" normal || status=$?
    [[ $status -eq 0 ]] || exit $status
    xvfb-run -a -s '-screen 0 1024x599x24' "$0" "$program" "$out" small || status=$?
    [[ $status -eq 0 ]] || exit $status
    xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$program" "$out" unsettled || status=$?
    [[ $status -eq 0 ]] || exit $status
    xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$program" "$out" disturbed || status=$?
    [[ $status -eq 0 ]] || exit $status
    xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$program" "$out" openbox
    exit $?
fi

use_own_folders "$3"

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

# --- Under openbox: focus, keys, frames and decorations ----------------------
# Positions in the main window's client area: the menu bar takes the top
# 20 pixels here (the run buttons are 22 high, so a few pixels more or less
# still hit them); the page control lies at (0, 13) below it.
menu_bar=20
button_y=$((menu_bar + 532))
tab_y=$((menu_bar + 23))

# Starts the program and waits up to 20 s for its main window: the process in
# $pid, the window in $window, its top-left corner in $wx, $wy.
start_main_window() {
    "$program" &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Lumtaris$' | head -1) ||
        fail "no main window"
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    wx=$X
    wy=$Y
}

# The first page's readouts and inputs, as the screen shows them, in $1.
shoot_first_page() {
    client_area "$main"
    import -window root "$out/shot.png"
    /usr/bin/convert "$out/shot.png" -crop 790x460+"$CX"+$((CY + menu_bar + 40)) +repage "$1"
}

# The Motif hints: a title bar, no minimise, maximise or close box.
check_title_bar_only() {
    local hints
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS)
    [[ $hints == *"= 0x3, 0x4, 0xa, 0x0, 0x0" ]] || fail "$2 asks for $hints"
}

check_outer_size() {
    local extents l r t b
    extents=$(xprop -id "$main" _NET_FRAME_EXTENTS)
    [[ $extents == *=* ]] || fail "openbox reports no frame"
    IFS=', ' read -r l r t b <<<"${extents#*= }"
    client_area "$main"
    [[ $((CW + l + r)) -eq 800 && $((CH + t + b)) -eq 600 ]] ||
        fail "outer size $((CW + l + r)) x $((CH + t + b)) (client $CW x $CH, frame $l $r $t $b)"
    echo "frame 800 x 600, client $CW x $CH"
}

# "Automatik": the dialog opens for a prepared run, "NEU STARTEN" starts it.
start_automatic_run() {
    click_at "$main" 637 "$button_y"
    wait_for_window '^Ablaufsteuerung$'
    local dialog=$found
    check_title_bar_only "$dialog" "Ablaufsteuerung"
    click_at "$dialog" 76 100
    wait_until_gone '^Ablaufsteuerung$'
}

# "Abbruch / Zurücksetzen" clicked (it takes the focus), answered by keys $1.
answer_abort_question() {
    click_at "$main" 396 "$button_y"
    wait_for_window '^Bestätigen$'
    wait_until_active "$found"
    xdotool key "$1"
    wait_until_gone '^Bestätigen$'
}

case_escape_means_no() {
    start_automatic_run
    answer_abort_question Escape
    # 48 ticks of 50 ms: the run goes on and ends at equilibrium.
    sleep 5
    shoot_first_page "$out/escape-ended.png"
    ! same_picture "$out/escape-ended.png" "$out/start.png" ||
        fail "Escape in the abort question reset the run"
    echo "Escape answered the abort question with Nein"
}

case_ended_run_stays() {
    start_automatic_run
    answer_abort_question alt+n
    sleep 5
    shoot_first_page "$out/nein-ended.png"
    same_picture "$out/nein-ended.png" "$out/escape-ended.png" || fail "the run did not end as before"
    # The next click, on the tab "Diagramm und Tabelle", then back.
    click_at "$main" 250 "$tab_y"
    sleep 0.5
    click_at "$main" 50 "$tab_y"
    sleep 0.5
    shoot_first_page "$out/after-tabs.png"
    same_picture "$out/after-tabs.png" "$out/nein-ended.png" ||
        fail "the click on a page tab wiped the ended run"
    echo "the ended run stayed on screen after the next click"
}

case_return_in_the_list() {
    click_at "$main" 149 "$button_y"
    wait_for_window '^Ablaufsteuerung$'
    local dialog=$found
    wait_until_active "$dialog"
    # From "NEU STARTEN" to the list, "5" down to "10", then Return.
    xdotool key Tab Tab Tab Down Down Down Down Down Return
    sleep 1
    xdotool search --onlyvisible --name '^Ablaufsteuerung$' >/dev/null ||
        fail "Return in the list closed the continuation dialog"
    # Minimised, it comes back when the main window is activated.
    xdotool windowminimize "$dialog"
    sleep 0.5
    click_at "$main" 400 300
    for _ in $(seq 30); do
        xwininfo -id "$dialog" | grep -q IsViewable && break
        sleep 0.1
    done
    xwininfo -id "$dialog" | grep -q IsViewable || fail "the minimised dialog stayed away"
    wait_until_active "$dialog"
    click_at "$dialog" 364 100
    wait_until_gone '^Ablaufsteuerung$'
    shoot_first_page "$out/after-dialog.png"
    same_picture "$out/after-dialog.png" "$out/nein-ended.png" ||
        fail "the ended run is gone after ABBRECHEN"
    echo "Return in the dialog's list did nothing; the minimised dialog came back"
}

if [[ $scenario == openbox ]]; then
    # The automatic run at 50 ms, without animation.
    printf '[Setup]\r\nTimer=50\r\nAnimation=0\r\n' >"$settings"
    start_openbox
    "$program" &
    pid=$!
    wait_for_window '^Lumtaris$'
    main=$found
    # The splash, shown at the first activation, closes after 4 s.
    splash=""
    for _ in $(seq 30); do
        splash=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$main" | head -1) && break
        sleep 0.1
    done
    [[ -n $splash ]] || fail "no splash"
    check_title_bar_only "$splash" "the splash"
    wait_until_active "$main"
    check_outer_size
    shoot_first_page "$out/start.png"
    case_escape_means_no
    case_ended_run_stays
    case_return_in_the_list
    import -window root "$out/lumtaris-openbox.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    exit 0
fi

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

# A run that never settles, clicked through to its end: 1000 / 1 ml, 45 / 45 mm
# and no decimals swing 500 / 501 ml at every step; at step 999 the phase
# readout says " kein GG !" and the steps to equilibrium read "---".
if [[ $scenario == unsettled ]]; then
    printf '[Setup]\r\nTimer=350\r\nRS1=45\r\nRS2=45\r\nV1=1000\r\nV2=1\r\nAnimation=0\r\nNachkommastellen=0\r\n' \
        >"$settings"
    start_main_window
    # Pure-colour pixels of a part of the first page (page coordinates; the
    # page lies 1 pixel left of and 53 below the window's corner).
    count() { # shot, width, height, x, y, colour
        /usr/bin/convert "$1" -crop "$2x$3+$((wx - 1 + $4))+$((wy + 53 + $5))" +repage \
            -fill black +opaque "$6" -fill white -opaque "$6" -format '%[fx:round(mean*w*h)]' info:
    }
    # Without a window manager a click activates the window; the splash then
    # shows for four seconds.
    xdotool mousemove --sync $((wx + 600)) $((wy + 450)) click 1
    sleep 6
    step_x=$((wx + 149))
    step_y=$((wy + 550)) # "Einzelschritt"
    xdotool mousemove --sync $step_x $step_y click 1
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ablaufsteuerung$' | head -1) ||
        fail "no continuation dialog"
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    xdotool key space # "NEU STARTEN" has the focus; the first phase follows
    sleep 0.5
    xdotool mousemove --sync $step_x $step_y
    xdotool click --repeat 2996 --delay 3 1 # the other phases of 999 steps
    shot="$out/lumtaris-unsettled.png"
    # The right part of Aktion_Lb (208, 124): empty after " kein GG !", written
    # by every other phase text, " GG erreicht !" and "Startsituation".
    for _ in $(seq 30); do
        sleep 1
        import -window root "$shot"
        [[ $(count "$shot" 90 32 478 132 '#FF00FF') -eq 0 ]] && break
    done
    [[ $(count "$shot" 90 32 478 132 '#FF00FF') -eq 0 ]] || fail "the phase readout is not \" kein GG !\""
    [[ $(count "$shot" 200 32 240 132 '#FF00FF') -gt 0 ]] || fail "no phase readout"
    # GGbei_Lb (352, 36): "---" leaves its upper part empty, digits do not.
    [[ $(count "$shot" 85 12 352 40 '#FFFF00') -eq 0 ]] || fail "the steps to equilibrium are not \"---\""
    [[ $(count "$shot" 85 49 352 36 '#FFFF00') -gt 0 ]] || fail "no steps to equilibrium"
    kill "$pid"
    echo "a run that never settles ends at step 999 with \" kein GG !\" and \"---\""
    exit 0
fi

# The defaults to equilibrium, then "Gleichgewicht stören …" by its keys and
# the dialog's OK by Return (tub 1, +100 ml), on to the new equilibrium, and
# the table saved as CSV equals lumtaris-tabelle's with the same disturbance.
if [[ $scenario == disturbed ]]; then
    tabelle=$(dirname "$program")/../tools/lumtaris-tabelle
    [[ -x $tabelle ]] || tabelle=$(dirname "$program")/lumtaris-tabelle
    [[ -x $tabelle ]] || { echo "lumtaris-tabelle missing"; exit 77; }
    printf '[Setup]\r\nTimer=350\r\nRS1=50\r\nRS2=45\r\nV1=1000\r\nV2=0\r\nAnimation=0\r\n' >"$settings"
    start_main_window
    xdotool mousemove --sync $((wx + 600)) $((wy + 450)) click 1
    sleep 6 # the splash
    step_x=$((wx + 149))
    step_y=$((wy + 550)) # "Einzelschritt"
    xdotool mousemove --sync $step_x $step_y click 1
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ablaufsteuerung$' | head -1) ||
        fail "no continuation dialog"
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    xdotool key space # "NEU STARTEN"; the first phase follows
    sleep 0.5
    xdotool mousemove --sync $step_x $step_y
    xdotool click --repeat 47 --delay 30 1 # to the equilibrium at step 16
    sleep 1
    xdotool key alt+a s
    box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Störung des Gleichgewichts$' | head -1) ||
        fail "no disturbance dialog"
    eval "$(xdotool getwindowgeometry --shell "$box")"
    xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    xdotool key Return
    sleep 1
    xdotool mousemove --sync $step_x $step_y
    xdotool click --repeat 45 --delay 30 1 # on to the new equilibrium at step 31
    sleep 1
    import -window root "$out/lumtaris-disturbed.png"
    csv="$out/disturbed.csv"
    rm -f "$csv"
    xdotool key alt+d c
    save=$(timeout 10 xdotool search --sync --onlyvisible --name 'Speichern|Save' | head -1) ||
        fail "no save dialog"
    eval "$(xdotool getwindowgeometry --shell "$save")"
    xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    sleep 0.5
    xdotool type --delay 5 "$csv"
    xdotool key Return
    for _ in $(seq 50); do [[ -s $csv ]] && break; sleep 0.1; done
    [[ -s $csv ]] || fail "no CSV file written"
    "$tabelle" 1000 0 50 45 2 --stoerung 1:+100 >"$out/disturbed-expected.csv"
    cmp -s "$csv" "$out/disturbed-expected.csv" || fail "the saved table differs from lumtaris-tabelle's"
    kill "$pid"
    echo "disturbed by menu and dialog, run on to step 31, CSV equals lumtaris-tabelle"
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
