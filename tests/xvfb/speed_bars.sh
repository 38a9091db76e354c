#!/usr/bin/env bash
# The speed bars as a user meets them, on a private X server with a window
# manager: open the speed-bar editor, add a bar "Mine", drag New and Print
# onto it, close the editor (the bars are saved), drag Mine's grip 200
# pixels below the strip (it floats), close its window (it docks back), and
# once more with docking refused (the window stays open); a click on a grip
# collapses a bar to a tab and a click on the tab brings it back.
# Screenshots of every step stay in SHOTS_DIR.
# Usage: speed_bars.sh QRLUMENO_DESIGN SAMPLES_DIR SHOTS_DIR (SAMPLES_DIR is unused)
set -euo pipefail
# Private user folders, the window manager, clean-up and shot().
source "$(dirname "$0")/xvfb_common.sh"
out=$work/out.txt
fail() {
  echo "FAILED: $*" >&2
  echo "--- program output" >&2
  cat "$out" >&2 || true
  exit 1
}

"$program" >"$out" 2>"$work/err.txt" &
app_pid=$!

# The screen point of a named place, as the bench reports it on F2.
places_seen=0
refresh_places() {
  places_seen=$((places_seen + 1))
  xdotool key F2
  for _ in $(seq 1 50); do
    [ "$(grep -c '^places end' "$out")" -ge "$places_seen" ] && return 0
    sleep 0.1
  done
  fail "the bench reported no places"
}
place() {
  awk -v k="$1" '/^places begin/{delete p} $1=="place"{p[$2]=$3" "$4} /^places end/{r=p[k]} END{print r}' "$out"
}
at() {
  local p
  p=$(place "$1")
  [ -n "$p" ] || fail "no place $1"
  echo "$p"
}
click() {
  local x y
  read -r x y <<<"$(at "$1")"
  xdotool mousemove --sync "$x" "$y" click 1
  sleep 0.5
}
# Presses at a place, moves in steps by (dx, dy) or to another place, releases.
drag() {
  local from=$1 to=$2 sx sy tx ty
  read -r sx sy <<<"$(at "$from")"
  read -r tx ty <<<"$to"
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
  read -r x y <<<"$(at "$1")"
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

# The bench stands once it reports its editor button (a new report's
# design form opens below it).
for _ in $(seq 1 60); do
  xdotool search --onlyvisible --name "QReport Lumeno" >/dev/null 2>&1 && break
  sleep 0.2
done
sleep 1.5
refresh_places
[ -n "$(place btn:EditorButton)" ] || fail "the bench did not come up"
shot 1-start
click btn:EditorButton
xdotool search --sync --onlyvisible --name "Speedbar Editor" >/dev/null
sleep 0.5
shot 2-editor-open

# A new bar named Mine.
refresh_places
click tab:Toolbars
refresh_places
click btn:btnAddToolbar
xdotool search --sync --onlyvisible --name "Toolbar name" >/dev/null
sleep 0.5
xdotool type --delay 50 "Mine"
xdotool key Return
sleep 0.8
shot 3-bar-mine-added
window_shown "Toolbar name" && fail "the name dialog stayed open"

# New, then Print after it, dragged from the commands list onto Mine.
refresh_places
click tab:Commands
refresh_places
drag row:New "$(offset bar:Mine 4 0)" 4-dragging-new
refresh_places
drag row:Print "$(offset barend:Mine -2 0)"
shot 5-new-and-print-on-mine
refresh_places
click btn:btnClose
sleep 0.5
shot 6-editor-closed
window_shown "Speedbar Editor" && fail "the editor stayed open"
grep -q '^SaveSpeedBars .*Mine=1,11' "$out" || fail "the saved bars do not list Mine with commands 1 and 11"

# Mine's first button runs New again.
refresh_places
click button1:Mine
grep -q '^command 1$' "$out" || fail "Mine's first button did not run New"

# Mine's grip dragged 200 pixels below the strip: it floats.
refresh_places
drag grip:Mine "$(offset grip:Mine 0 200)" 7-dragging-grip-down
window_shown "^Mine$" || fail "Mine did not float"
shot 8-mine-floating

# Closing its window docks it back.
close_window "^Mine$"
window_shown "^Mine$" && fail "Mine's window stayed after closing"
grep -q '^panel action 6 on Mine: allowed' "$out" || fail "docking was not asked"
refresh_places
[ -n "$(place grip:Mine)" ] || fail "Mine is not back in the strip"
shot 9-mine-docked-back

# With docking refused, closing leaves the window open. This time the
# outline leaves the window: it shows in a window of its own.
click btn:RefuseDock
refresh_places
drag grip:Mine "$(offset grip:Mine 0 400)" 10-dragging-outside-the-window
window_shown "^Mine$" || fail "Mine did not float the second time"
close_window "^Mine$"
grep -q '^panel action 6 on Mine: refused' "$out" || fail "the refusal was not asked"
window_shown "^Mine$" || fail "a refused dock closed the window"
shot 11-refused-dock-stays-open
refresh_places
click btn:RefuseDock
close_window "^Mine$"
window_shown "^Mine$" && fail "Mine did not dock after docking was allowed again"
shot 12-docked-again

# A click on Print's grip collapses it to a tab; a click on the tab brings it back.
refresh_places
click grip:Print
refresh_places
[ -n "$(place grip:Print)" ] && fail "Print did not collapse"
shot 13-print-collapsed-to-a-tab
click tab:Print
refresh_places
[ -n "$(place grip:Print)" ] || fail "the tab did not bring Print back"
shot 14-print-back
echo "speed bars: edited, saved, floated, docked back, refusal kept the window"
