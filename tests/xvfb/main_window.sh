#!/usr/bin/env bash
# The program as a person starts it: the main window stands at the top of
# the screen as wide as the screen, the report opens in a design form below
# it, Alt+F opens the File menu; closing the main window ends the program
# and saves its settings. The screenshots of each step are kept for a
# person to look at.
# Usage (inside xvfb-run): main_window.sh PROGRAM SAMPLES_DIR SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/xvfb_common.sh"

cp "$samples/customer_list.LMT" "$samples/lumeno_demo.LMD" "$work/"
cd "$work"
"$program" "$work/customer_list.LMT" >"$work/out.txt" 2>&1 &
app_pid=$!

xdotool search --sync --name "QReport Lumeno" >/dev/null
wid=$(main_window)
info=$(xwininfo -id "$wid")
absx=$(awk '/Absolute upper-left X/{print $4}' <<<"$info")
absy=$(awk '/Absolute upper-left Y/{print $4}' <<<"$info")
relx=$(awk '/Relative upper-left X/{print $4}' <<<"$info")
rely=$(awk '/Relative upper-left Y/{print $4}' <<<"$info")
width=$(awk '/Width:/{print $2}' <<<"$info")
# The frame the window manager put around it starts at the screen's corner.
[ $((absx - relx)) -eq 0 ] || fail "the main window's frame starts at x $((absx - relx))"
[ $((absy - rely)) -eq 0 ] || fail "the main window's frame starts at y $((absy - rely))"
[ "$width" -eq 1280 ] || fail "the main window is $width wide"

# The report in its design form, below the main window.
design=$(xdotool search --sync --onlyvisible --name '^Customer list' | tail -n 1)
[ -n "$design" ] || fail "no design form"
height=$(awk '/Height:/{print $2}' <<<"$info")
below=0
for _ in $(seq 1 50); do
  dy=$(xwininfo -id "$design" | awk '/Absolute upper-left Y/{print $4}')
  [ "$dy" -ge $((absy + height)) ] && { below=1; break; }
  sleep 0.1
done
[ "$below" -eq 1 ] || fail "the design form (y $dy) is not below the main window (bottom $((absy + height)))"
sleep 1
shot 1-started

xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+f
# The open menu is a window of its own on top of the main window.
for _ in $(seq 1 50); do
  menus=$(xdotool search --onlyvisible --classname 'qrlumeno' 2>/dev/null | wc -l)
  [ "$menus" -ge 2 ] && break
  sleep 0.1
done
sleep 0.3
shot 2-file-menu
xdotool key Escape
sleep 0.5
[ "$menus" -ge 2 ] || fail "Alt+F opened no menu"

wait_for_exit
ini=$XDG_CONFIG_HOME/QReportLumeno/registry.ini
grep -q 'FirstTime' "$ini" || fail "the settings were not saved at the end"

# With AutoHide on the main window stays on top.
sed -i 's/^AutoHide=.*/AutoHide=True/' "$ini"
grep -q '^AutoHide=True' "$ini" || fail "no AutoHide value was saved"
"$program" >"$work/out2.txt" 2>&1 &
app_pid=$!
wid=$(main_window)
above=0
for _ in $(seq 1 50); do
  xprop -id "$wid" _NET_WM_STATE | grep -q ABOVE && { above=1; break; }
  sleep 0.1
done
[ "$above" -eq 1 ] || fail "AutoHide on, but the main window is not on top"
shot 3-auto-hide
wait_for_exit
echo "main window: at 0,0, 1280 wide, the design form below, the File menu opened, on top with AutoHide; screenshots in $shots"
