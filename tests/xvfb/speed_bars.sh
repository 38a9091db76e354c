#!/usr/bin/env bash
# The main window's speed bars as a user meets them, on a private X server
# with a window manager: Tools > Speedbars opens the speed-bar editor; a new
# bar "Mine" gets New and then Print dragged onto it from the commands list;
# closing the editor saves the bars; Mine's first button makes a new report;
# Mine's grip dragged 200 pixels below the strip floats it in a window of
# its own, and closing that window docks it back (once more with the drag
# outline leaving the main window); a click on a grip collapses a bar to a
# tab and a click on the tab brings it back. The design journal says where
# everything is. Screenshots of every step stay in SHOTS_DIR.
# Usage (inside xvfb-run): speed_bars.sh PROGRAM SAMPLES_DIR SHOTS_DIR
set -euo pipefail
# Private user folders, the window manager, clean-up and shot().
source "$(dirname "$0")/xvfb_common.sh"
# The design journal ($design), wait_line, wait_gone, click_at.
source "$(dirname "$0")/design_journal_common.sh"

# Where the program keeps its settings, the speed bars among them.
ini=$XDG_CONFIG_HOME/QReportLumeno/registry.ini

out=$work/out.txt
fail() {
  echo "FAILED: $*" >&2
  echo "--- program output" >&2
  tail -n 60 "$out" >&2 || true
  exit 1
}
"$program" >"$out" 2>&1 &
app_pid=$!

# "x y" of the first journal line matching the pattern, waited for
# ("widget NAME X Y", "item LIST X Y TEXT", "grip X Y BAR", ...).
point() { wait_line "$1" | awk '$1 == "widget" || $1 == "item" {print $3, $4; next} {print $2, $3}'; }
click() {
  local x y
  read -r x y <<<"$1"
  click_at "$x" "$y"
}
# Clicks a place until the journal shows what the click does. The program
# may have moved the window after the journal last looked, so a click that
# showed nothing in a try's patience is made again where the journal now
# says.
click_for() {
  local place=$1 expect=$2
  for _ in 1 2 3; do
    click "$(point "$place")"
    within_a_try journal_has "$expect" && return 0
  done
  fail "a click on /$place/ did not give /$expect/"
}
# Presses at a point, moves there in steps (a person's drag, so the strip
# and the editor see every move; they take the events in the order they
# came), optionally takes a shot while the button is down, releases.
drag_slowly() {
  local sx sy tx ty
  read -r sx sy <<<"$1"
  read -r tx ty <<<"$2"
  xdotool mousemove --sync "$sx" "$sy" mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --sync $((sx + (tx - sx) * step / 8)) $((sy + (ty - sy) * step / 8))
  done
  [ -n "${3:-}" ] && shot "$3"
  xdotool mouseup 1
}
offset() {
  local x y
  read -r x y <<<"$1"
  echo "$((x + $2)) $((y + $3))"
}
window_shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
window_gone() { ! window_shown "$1"; }
# Waits for a window of that name.
wait_window() {
  wait_until "no window named $1" window_shown "$1"
}
close_window() {
  local wid
  wid=$(xdotool search --onlyvisible --name "$1" | tail -n 1)
  [ -n "$wid" ] || fail "no window named $1"
  focus_window "$wid"
  xdotool key --clearmodifiers alt+F4
}
# The command numbers on a bar's buttons, left to right.
bar_commands() {
  awk -v bar="$1" '$1=="button" && $5==bar {print $2, $4}' "$design" | sort -n | awk '{print $2}' | paste -sd, -
}
bar_holds() { [ "$(bar_commands "$1")" = "$2" ]; }
# The first rows the commands list shows.
commands_shown() { grep -E '^item Commands ' "$design" | head -n 3; }
commands_moved() { [ "$(commands_shown)" != "$1" ]; }
# Tools > Speedbars: Alt+T opens the menu (a window of its own), "s" picks
# Speedbars (Report setup has the same letter) and Return runs it.
speedbars_command() {
  focus_window "$(main_window)"
  open_menu alt+t && xdotool key s Return
}
open_editor() {
  step_until "Tools > Speedbars opened no editor" speedbars_command window_shown "^Speedbar Editor"
}

# The start-up box goes with its Ok button.
main_window >/dev/null
click "$(point '^widget btnOK ')"
wait_gone '^widget btnOK '
wait_line '^speedbar docked File$' >/dev/null
shot 1-start

open_editor
wait_line '^tab [0-9]+ [0-9]+ [01] Toolbars$' >/dev/null
shot 2-editor-open

# A new bar named Mine.
click_for '^tab [0-9]+ [0-9]+ [01] Toolbars$' '^widget btnAddToolbar '
click "$(point '^widget btnAddToolbar ')"
wait_window "Toolbar name"
focus_window "$(xdotool search --onlyvisible --name "Toolbar name" | tail -n 1)"
xdotool type --delay 50 "Mine"
xdotool key Return
wait_line '^speedbar docked Mine$' >/dev/null
wait_until "the name dialog stayed open" window_gone "Toolbar name"
shot 3-bar-mine-added

# New, then Print after it, dragged from the commands list (the File
# category) onto Mine: at its start, then at its end.
click_for '^tab [0-9]+ [0-9]+ [01] Commands$' '^item Categories .* File$'
click_for '^item Categories [0-9]+ [0-9]+ File$' '^item Commands .* New$'
for try in 1 2; do
  start=$(wait_line '^bar [0-9 ]+ Mine$' | awk '{print $2, $3}')
  drag_slowly "$(point '^item Commands [0-9]+ [0-9]+ New$')" "$(offset "$start" 4 0)" 4-dragging-new
  within_a_try bar_holds Mine 1 && break
  [ "$try" -eq 2 ] && fail "New did not land on Mine (it holds '$(bar_commands Mine)')"
done
# Print lies further down the list: the wheel brings it into view, a notch
# at a time once the list has moved.
read -r x y <<<"$(point '^item Commands [0-9]+ [0-9]+ New$')"
xdotool mousemove --sync "$x" "$y"
for _ in $(seq 1 20); do
  journal_has '^item Commands [0-9]+ [0-9]+ Print\.*$' && break
  shown=$(commands_shown)
  xdotool click 5
  wait_until "the wheel did not scroll the commands list" commands_moved "$shown"
done
for try in 1 2; do
  end=$(wait_line '^bar [0-9 ]+ Mine$' | awk '{print $4, $5}')
  drag_slowly "$(point '^item Commands [0-9]+ [0-9]+ Print\.*$')" "$(offset "$end" -2 0)"
  within_a_try bar_holds Mine 1,11 && break
  [ "$try" -eq 2 ] && fail "Mine holds commands '$(bar_commands Mine)', not 1,11"
done
shot 5-new-and-print-on-mine
for _ in 1 2 3; do
  window_shown "^Speedbar Editor" || break
  click "$(point '^widget btnClose ')"
  within_a_try window_gone "^Speedbar Editor" && break
done
window_shown "^Speedbar Editor" && fail "the editor stayed open"
shot 6-editor-closed
# The saved bars: a section named Mine with New and Print.
saved_mine() {
  awk -F= '/^\[/{s=$0} {v[s, $1]=$2} $1=="TabName" && $2=="Mine"{m=s}
    END{if (m != "") print v[m, "ButtonCount"], v[m, "ButtonImageIndex0"], v[m, "ButtonImageIndex1"]}' "$ini" 2>/dev/null
}
mine_saved() { [ "$(saved_mine)" = "2 1 11" ]; }
wait_until "the saved bars give Mine '$(saved_mine)', not 2 buttons 1 and 11" mine_saved

# Mine's first button runs New: a new report in a design form.
grep -q '^form ' "$design" && fail "a design form was open before New"
click "$(point '^button [0-9]+ [0-9]+ 1 Mine$')"
wait_line '^form ' >/dev/null
shot 7-new-report-from-mine

# Mine's grip dragged 200 pixels below the strip: it floats in a window of
# its own; closing that window docks it back. The second time the outline
# leaves the main window (it shows in a window of its own).
float_and_dock() {
  local down=$1 n=$2 grip
  grip=$(point '^grip [0-9]+ [0-9]+ Mine$')
  drag_slowly "$grip" "$(offset "$grip" 0 "$down")" "$n-dragging-grip-down-$down"
  wait_line '^speedbar floating Mine$' >/dev/null
  wait_window "^Mine$"
  shot "$((n + 1))-mine-floating"
  close_window "^Mine$"
  wait_line '^speedbar docked Mine$' >/dev/null
  wait_until "Mine's window stayed after closing" window_gone "^Mine$"
  wait_line '^grip [0-9]+ [0-9]+ Mine$' >/dev/null
  wait_until "Mine came back with commands $(bar_commands Mine)" bar_holds Mine 1,11
  shot "$((n + 2))-mine-docked-back"
}
float_and_dock 200 8
float_and_dock 400 11

# A click on View's grip collapses it to a tab; a click on the tab brings it back.
click_for '^grip [0-9]+ [0-9]+ View$' '^speedbar collapsed View$'
shot 14-view-collapsed-to-a-tab
click_for '^striptab [0-9]+ [0-9]+ View$' '^speedbar docked View$'
wait_gone '^striptab .* View$'
shot 15-view-back

wait_for_exit
echo "speed bars: edited, saved, ran New, floated, docked back, collapsed and expanded; screenshots in $shots"
