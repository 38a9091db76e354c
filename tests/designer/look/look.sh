#!/usr/bin/env bash
# Shows the designer's widgets and a report under selection on a private X
# server and keeps a screenshot of each step for a person to look at.
# Usage: xvfb-run -a -s "-screen 0 1280x1024x24" look.sh DESIGNER_LOOK SHOTS_DIR
set -euo pipefail
program=$1
shots=$2
mkdir -p "$shots"
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data LC_ALL=C
unset QT_QPA_PLATFORM
openbox >/dev/null 2>&1 &
wm=$!
"$program" &
app=$!
trap 'kill $app $wm 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do
  xdotool search --name "Report under design" >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 1
shot() { import -window root "$shots/$1.png"; }
shot 1-start
# The report window: select a label, then Shift-add the second one.
report=$(xdotool search --name "Report under design" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$report")"
rx=$X ry=$Y
click_at() { xdotool mousemove --sync $((rx + $1)) $((ry + $2)) click ${3:-1}; }
echo "report window at $rx,$ry"
# Points below are on the 1280 x 1024 screen, with both windows at the top left.
click() { xdotool mousemove --sync "$1" "$2" click 1; sleep 0.3; }
shift_click() { xdotool mousemove --sync "$1" "$2" keydown shift click 1 keyup shift; sleep 0.3; }
click 105 409             # Customer
shot 2-one-label-selected
shift_click 270 409       # City, which cannot move: red handles
shot 3-two-labels-selected
click 182 359             # Heading alone
shot 4-heading-selected
# Drag Heading's bottom-right handle right and down; look while dragging.
xdotool mousemove --sync 207 368 mousedown 1
sleep 0.2
xdotool mousemove --sync 240 380; sleep 0.1; xdotool mousemove --sync 280 395
sleep 0.4
shot 5-resizing-outline
xdotool mouseup 1
sleep 0.4
shot 6-resized
# Palette: the Controls page, Shift-click the label class (blue latch frame).
click 110 44
shift_click 81 70
shot 7-palette-class-latched
# The value edit's up-down and the drop-down's list.
click 355 233             # the lower half steps down
shot 8-value-stepped
click 245 228
shot 9-drop-down-open
xdotool key Down
sleep 0.3
shot 10-drop-down-moved
xdotool key Return
sleep 0.3
shot 11-drop-down-closed
