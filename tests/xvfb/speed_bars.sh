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
design=$work/design.txt
export QRLUMENO_DESIGN_JOURNAL=$design
# wait_line, wait_gone, click_at.
source "$(dirname "$0")/design_journal_common.sh"

ini=$XDG_CONFIG_HOME/QReportLumeno/registry.ini
mkdir -p "$(dirname "$ini")"
cat >"$ini" <<'INI'
[Software\Haldorn\QrLumeno\5.0\Config]
FirstTime=False
INI

out=$work/out.txt
fail() {
  echo "FAILED: $*" >&2
  echo "--- program output" >&2
  tail -n 60 "$out" >&2 || true
  exit 1
}
"$program" >"$out" 2>&1 &
app_pid=$!

# "x y" of the first journal line matching the pattern, whose fields
# $2 and $3 are a screen point; waited for.
point() { wait_line "$1" | awk '{print $2, $3}'; }
# The line's fields $3 $4 when a name comes first ("widget NAME X Y").
named_point() { wait_line "$1" | awk '{print $3, $4}'; }
click() {
  local x y
  read -r x y <<<"$1"
  click_at "$x" "$y"
  sleep 0.5
}
# Presses at a point, moves there in slow steps (a person's drag, so the
# strip and the editor see every move), optionally takes a shot while the
# button is down, releases.
drag_slowly() {
  local sx sy tx ty
  read -r sx sy <<<"$1"
  read -r tx ty <<<"$2"
  xdotool mousemove --sync "$sx" "$sy" mousedown 1
  sleep 0.3
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --sync $((sx + (tx - sx) * step / 8)) $((sy + (ty - sy) * step / 8))
    sleep 0.1
  done
  sleep 0.3
  [ -n "${3:-}" ] && shot "$3"
  xdotool mouseup 1
  sleep 0.8
}
offset() {
  local x y
  read -r x y <<<"$1"
  echo "$((x + $2)) $((y + $3))"
}
window_shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
close_window() {
  local wid
  wid=$(xdotool search --onlyvisible --name "$1" | tail -n 1)
  [ -n "$wid" ] || fail "no window named $1"
  xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4 || true
  sleep 1
}
# The command numbers on a bar's buttons, left to right.
bar_commands() {
  awk -v bar="$1" '$1=="button" && $5==bar {print $2, $4}' "$design" | sort -n | awk '{print $2}' | paste -sd, -
}

# The start-up box goes with its Ok button.
main_window >/dev/null
click "$(named_point '^widget btnOK ')"
wait_gone '^widget btnOK '
wait_line '^speedbar docked File$' >/dev/null
shot 1-start

# Tools > Speedbars opens the editor.
activate "QReport Lumeno"
xdotool key --clearmodifiers alt+t
sleep 0.5
# "s" picks Speedbars (Report setup has the same letter), Return runs it.
xdotool key s Return
xdotool search --sync --onlyvisible --name "^Speedbar Editor" >/dev/null
sleep 0.5
shot 2-editor-open

# A new bar named Mine.
click "$(point '^tab [0-9]+ [0-9]+ [01] Toolbars$')"
click "$(named_point '^widget btnAddToolbar ')"
xdotool search --sync --onlyvisible --name "Toolbar name" >/dev/null
sleep 0.5
xdotool type --delay 50 "Mine"
xdotool key Return
wait_line '^speedbar docked Mine$' >/dev/null
sleep 0.5
shot 3-bar-mine-added
window_shown "Toolbar name" && fail "the name dialog stayed open"

# New, then Print after it, dragged from the commands list (the File
# category) onto Mine.
click "$(point '^tab [0-9]+ [0-9]+ [01] Commands$')"
click "$(named_point '^item Categories [0-9]+ [0-9]+ File$')"
start=$(wait_line '^bar [0-9 ]+ Mine$' | awk '{print $2, $3}')
drag_slowly "$(named_point '^item Commands [0-9]+ [0-9]+ New$')" "$(offset "$start" 4 0)" 4-dragging-new
wait_line '^button [0-9]+ [0-9]+ 1 Mine$' >/dev/null
# Print lies further down the list: the wheel brings it into view.
read -r x y <<<"$(named_point '^item Commands [0-9]+ [0-9]+ New$')"
xdotool mousemove --sync "$x" "$y"
for _ in $(seq 1 20); do
  grep -Eq '^item Commands [0-9]+ [0-9]+ Print\.*$' "$design" && break
  xdotool click 5
  sleep 0.3
done
end=$(wait_line '^bar [0-9 ]+ Mine$' | awk '{print $4, $5}')
drag_slowly "$(named_point '^item Commands [0-9]+ [0-9]+ Print\.*$')" "$(offset "$end" -2 0)"
wait_line '^button [0-9]+ [0-9]+ 11 Mine$' >/dev/null
[ "$(bar_commands Mine)" = "1,11" ] || fail "Mine holds commands $(bar_commands Mine), not 1,11"
shot 5-new-and-print-on-mine
click "$(named_point '^widget btnClose ')"
sleep 0.5
shot 6-editor-closed
window_shown "^Speedbar Editor" && fail "the editor stayed open"
# The saved bars: a section named Mine with New and Print.
saved=$(awk -F= '/^\[/{s=$0} {v[s, $1]=$2} $1=="TabName" && $2=="Mine"{m=s}
  END{if (m != "") print v[m, "ButtonCount"], v[m, "ButtonImageIndex0"], v[m, "ButtonImageIndex1"]}' "$ini")
[ "$saved" = "2 1 11" ] || fail "the saved bars give Mine '$saved', not 2 buttons 1 and 11"

# Mine's first button runs New: a new report in a design form.
grep -q '^form ' "$design" && fail "a design form was open before New"
click "$(wait_line '^button [0-9]+ [0-9]+ 1 Mine$' | awk '{print $2, $3}')"
wait_line '^form ' >/dev/null
sleep 0.5
shot 7-new-report-from-mine

# Mine's grip dragged 200 pixels below the strip: it floats.
grip=$(point '^grip [0-9]+ [0-9]+ Mine$')
drag_slowly "$grip" "$(offset "$grip" 0 200)" 8-dragging-grip-down
wait_line '^speedbar floating Mine$' >/dev/null
window_shown "^Mine$" || fail "Mine did not float"
shot 9-mine-floating

# Closing its window docks it back.
close_window "^Mine$"
wait_line '^speedbar docked Mine$' >/dev/null
window_shown "^Mine$" && fail "Mine's window stayed after closing"
wait_line '^grip [0-9]+ [0-9]+ Mine$' >/dev/null
[ "$(bar_commands Mine)" = "1,11" ] || fail "Mine came back with commands $(bar_commands Mine)"
shot 10-mine-docked-back

# Once more, with the outline leaving the main window: it shows in a window
# of its own.
grip=$(point '^grip [0-9]+ [0-9]+ Mine$')
drag_slowly "$grip" "$(offset "$grip" 0 400)" 11-dragging-outside-the-window
wait_line '^speedbar floating Mine$' >/dev/null
window_shown "^Mine$" || fail "Mine did not float the second time"
close_window "^Mine$"
wait_line '^speedbar docked Mine$' >/dev/null
window_shown "^Mine$" && fail "Mine did not dock the second time"
shot 12-docked-again

# A click on View's grip collapses it to a tab; a click on the tab brings it back.
click "$(point '^grip [0-9]+ [0-9]+ View$')"
wait_line '^speedbar collapsed View$' >/dev/null
shot 13-view-collapsed-to-a-tab
click "$(point '^striptab [0-9]+ [0-9]+ View$')"
wait_line '^speedbar docked View$' >/dev/null
wait_gone '^striptab .* View$'
shot 14-view-back

wait_for_exit
echo "speed bars: edited, saved, ran New, floated, docked back, collapsed and expanded; screenshots in $shots"
