#!/usr/bin/env bash
# The speed bars as a user meets them, on a private X server with a window
# manager: open the speed-bar editor, add a bar "Mine", drag New and Print
# onto it, close the editor (the bars are saved), drag Mine's grip 200
# pixels below the strip (it floats), close its window (it docks back), and
# once more with docking refused (the window stays open). Screenshots of
# every step stay in SHOTS_DIR. Usage: speed_bars.sh BENCH SHOTS_DIR
set -euo pipefail
program=$1
shots=$2
mkdir -p "$shots"
rm -f "$shots"/*.png
work=$(mktemp -d)
out=$work/out.txt
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache LC_ALL=C
unset QT_QPA_PLATFORM
wm_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  echo "--- program output" >&2
  cat "$out" >&2 || true
  exit 1
}
shot() { import -window root "$shots/$1.png"; }

openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1
"$program" >"$out" 2>"$work/err.txt" &
app_pid=$!
xdotool search --sync --onlyvisible --name "Speed bar bench" >/dev/null
sleep 1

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

shot 1-start
refresh_places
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

# With docking refused, closing leaves the window open.
click btn:RefuseDock
refresh_places
drag grip:Mine "$(offset grip:Mine 0 200)"
window_shown "^Mine$" || fail "Mine did not float the second time"
close_window "^Mine$"
grep -q '^panel action 6 on Mine: refused' "$out" || fail "the refusal was not asked"
window_shown "^Mine$" || fail "a refused dock closed the window"
shot 10-refused-dock-stays-open
refresh_places
click btn:RefuseDock
close_window "^Mine$"
window_shown "^Mine$" && fail "Mine did not dock after docking was allowed again"
shot 11-docked-again
echo "speed bars: edited, saved, floated, docked back, refusal kept the window"
