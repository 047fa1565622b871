#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program in a real X11 window under Xvfb and openbox, driven by real keys
# and clicks: a click on "Einzelschritt" one second into the title picture
# closes it and opens "Ablaufsteuerung", which has the focus on "NEU STARTEN"
# (Return does nothing, Space starts the run); Escape closes the title picture
# at once; Ctrl+PgDown / Ctrl+PgUp and Ctrl+Tab / Ctrl+Shift+Tab switch the
# pages; F1 opens the help; the setup dialog's Tab order follows its columns;
# "Vollbild" fills a 1024 x 768 screen at 128 %; "Tabelle als CSV speichern"
# over an existing file asks first, Return and Escape on the question keep the
# file and go back to the dialog, Alt+J replaces it.
#   realwindow-keys.sh <lumtaris executable> <folder for the screenshots>
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
# shellcheck source=realwindow-lib.sh
source "$(dirname "$0")/realwindow-lib.sh"

if [[ -z "${LUMTARIS_IN_XVFB:-}" ]]; then
    export LUMTARIS_IN_XVFB=1
    for scenario in splash keys fullscreen replace; do
        xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$program" "$out" "$scenario"
    done
    exit 0
fi

use_own_folders "$3"
start_openbox

# The page area of the main window as the screen shows it, in $1.
shoot_page() {
    client_area "$main"
    import -window root "$out/shot.png"
    /usr/bin/convert "$out/shot.png" -crop 780x440+"$CX"+$((CY + 60)) +repage "$1"
}
splash_title='^Lumtaris Unterrichts-Team$'
# Menu bar 20 pixels, "Einzelschritt" at (74, 521) in the window's pixels.
step_x=149
step_y=$((20 + 532))

start_program() {
    "$program" &
    pid=$!
    wait_for_window '^Lumtaris$'
    main=$found
}

case $scenario in
splash)
    printf '[Setup]\r\nTimer=350\r\nAnimation=0\r\n' >"$settings"
    start_program
    wait_for_window "$splash_title"
    sleep 1
    # "Einzelschritt" beside the picture: the picture closes, the click counts.
    click_at "$main" "$step_x" "$step_y"
    wait_until_gone "$splash_title" 10
    wait_for_window '^Ablaufsteuerung$'
    dialog=$found
    wait_until_active "$dialog"
    xdotool key Return
    sleep 0.5
    gone '^Ablaufsteuerung$' && fail "Return in Ablaufsteuerung closed it"
    xdotool key space
    wait_until_gone '^Ablaufsteuerung$' 30
    echo "a click on Einzelschritt closed the title picture at once; NEU STARTEN had the focus"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    # Escape on the title picture closes it at once.
    start_program
    wait_for_window "$splash_title"
    wait_until_active "$found"
    xdotool key Escape
    wait_until_gone "$splash_title" 10
    wait_until_active "$main"
    echo "Escape closed the title picture at once"
    ;;
keys)
    printf '[Setup]\r\nTimer=350\r\nAnimation=1\r\n' >"$settings"
    start_program
    wait_for_window "$splash_title"
    xdotool key space
    wait_until_gone "$splash_title" 10
    wait_until_active "$main"
    click_at "$main" "$step_x" "$step_y" # the focus on "Einzelschritt"
    wait_for_window '^Ablaufsteuerung$'
    xdotool key Tab space # "ABBRECHEN" ("WEITERFÜHREN" and the list are off)
    wait_until_gone '^Ablaufsteuerung$'
    wait_until_active "$main"
    shoot_page "$out/page1.png"
    xdotool key ctrl+Next
    sleep 0.5
    shoot_page "$out/page2.png"
    xdotool key ctrl+Tab
    sleep 0.5
    shoot_page "$out/page3.png"
    ! same_picture "$out/page1.png" "$out/page2.png" || fail "Ctrl+PgDown showed no other page"
    ! same_picture "$out/page2.png" "$out/page3.png" || fail "Ctrl+Tab showed no other page"
    xdotool key ctrl+shift+Tab
    sleep 0.5
    shoot_page "$out/back2.png"
    same_picture "$out/back2.png" "$out/page2.png" || fail "Ctrl+Shift+Tab did not go back"
    xdotool key ctrl+Prior
    sleep 0.5
    shoot_page "$out/back1.png"
    same_picture "$out/back1.png" "$out/page1.png" || fail "Ctrl+PgUp did not go back"
    echo "Ctrl+PgDown, Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+PgUp switched the pages"
    xdotool key F1
    wait_for_window '^Lumtaris - Hilfe$'
    wait_until_active "$found"
    xdotool key Escape
    wait_until_gone '^Lumtaris - Hilfe$'
    echo "F1 opened the help"
    # The setup dialog opens at "Abbrechen"; Tab goes column by column: the
    # decimal places, the parameter sets, "Animation" (Space unticks it, so
    # its three spinners are skipped), "Gitternetz", "weißer Untergrund",
    # "Gleichgewichtskonstante zeigen", the language below the columns, "OK"
    # (Return clicks it).
    wait_until_active "$main"
    xdotool key alt+s Return
    wait_for_window '^Setup / Grundeinstellungen$'
    wait_until_active "$found"
    xdotool key Tab Tab Tab space Tab Tab Tab Tab Tab Return
    wait_until_gone '^Setup / Grundeinstellungen$' 30
    grep -q 'Animation=0' "$settings" || fail "Tab did not reach Animation and OK in their order"
    echo "the setup dialog's Tab order follows its columns"
    ;;
replace)
    printf '[Setup]\r\nTimer=350\r\nAnimation=0\r\n' >"$settings"
    target="$out/lauf.csv"
    printf 'die alte Datei' >"$target"
    start_program
    wait_for_window "$splash_title"
    xdotool key space
    wait_until_gone "$splash_title" 10
    wait_until_active "$main"
    xdotool key alt+d c
    # The file dialog, and the question it asks, become the active window.
    next_active() {
        for _ in $(seq 100); do
            active=$(xdotool getactivewindow 2>/dev/null || true)
            [[ -n $active && $active != "$1" && $active != "$2" ]] && return 0
            sleep 0.1
        done
        fail "no window came up after $3"
    }
    next_active "$main" "" "Alt+D C"
    dialog=$active
    choose() {
        wait_until_active "$dialog"
        xdotool type --delay 20 "$target"
        sleep 0.3
        xdotool key Return
        next_active "$dialog" "$main" "Return in the file dialog"
    }
    # The question went, the dialog is in front again, the file as it was.
    kept() {
        wait_until_active "$dialog"
        [[ $(cat "$target") == 'die alte Datei' ]] || fail "$1 replaced the file"
    }
    select_name() { xdotool key ctrl+a; }
    choose
    xdotool key Return
    kept "Return on the question"
    select_name
    choose
    xdotool key Escape
    kept "Escape on the question"
    select_name
    choose
    xdotool key alt+j
    for _ in $(seq 100); do
        head -c 15 "$target" | grep -q '^Schritt;V1 (ml)' && break
        sleep 0.1
    done
    head -c 15 "$target" | grep -q '^Schritt;V1 (ml)' || fail "Alt+J did not replace the file"
    echo "Tabelle als CSV asked before it replaced the file; Return and Escape kept it"
    ;;
fullscreen)
    printf '[Setup]\r\nTimer=350\r\nAnimation=0\r\n[Anzeige]\r\nVergroesserung=1\r\n' >"$settings"
    # The start at 100 % measures the screen and starts anew at 128 %.
    "$program" &
    first=$!
    for _ in $(seq 100); do
        kill -0 "$first" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$first" 2>/dev/null && { pid=$first; fail "the measuring start did not end"; }
    wait_for_window '^Lumtaris$'
    main=$found
    pid=$(xdotool getwindowpid "$main")
    sleep 1
    client_area "$main"
    [[ $CX -eq 0 && $CY -eq 0 && $CW -eq 1024 && $CH -eq 768 ]] ||
        fail "the window is ${CW}x$CH at $CX,$CY, not the whole screen"
    import -window root "$out/vollbild.png"
    echo "Vollbild filled the 1024 x 768 screen"
    ;;
esac
