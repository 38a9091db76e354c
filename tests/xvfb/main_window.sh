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

wid=$(main_window)
# The frame the window manager put around it starts at the screen's corner
# (once the manager has framed and placed it).
frame_at_corner() {
  info=$(xwininfo -id "$wid" 2>/dev/null)
  absx=$(awk '/Absolute upper-left X/{print $4}' <<<"$info")
  absy=$(awk '/Absolute upper-left Y/{print $4}' <<<"$info")
  relx=$(awk '/Relative upper-left X/{print $4}' <<<"$info")
  rely=$(awk '/Relative upper-left Y/{print $4}' <<<"$info")
  [ $((absx - relx)) -eq 0 ] && [ $((absy - rely)) -eq 0 ]
}
wait_until "the main window's frame does not start at the screen's corner" frame_at_corner
frame_at_corner
width=$(awk '/Width:/{print $2}' <<<"$info")
[ "$width" -eq 1280 ] || fail "the main window is $width wide"

# The report in its design form, below the main window.
design=$(xdotool search --sync --onlyvisible --name '^Customer list' | tail -n 1)
[ -n "$design" ] || fail "no design form"
height=$(awk '/Height:/{print $2}' <<<"$info")
form_top() { xwininfo -id "$design" 2>/dev/null | awk '/Absolute upper-left Y/{print $4}'; }
below_main() { [ "$(form_top)" -ge $((absy + height)) ] 2>/dev/null; }
wait_until "the design form is not below the main window (bottom $((absy + height)))" below_main
shot 1-started

# The open menu is a window of its own on top of the main window.
windows=$(program_windows)
file_menu() {
  focus_window "$wid"
  open_menu alt+f
}
step_until "Alt+F opened no menu" file_menu windows_above "$windows"
shot 2-file-menu
xdotool key Escape
wait_until "Escape left the menu open" windows_at_most "$windows"

wait_for_exit
ini=$XDG_CONFIG_HOME/QReportLumeno/registry.ini
grep -q 'FirstTime' "$ini" || fail "the settings were not saved at the end"

# With AutoHide on the main window stays on top.
sed -i 's/^AutoHide=.*/AutoHide=True/' "$ini"
grep -q '^AutoHide=True' "$ini" || fail "no AutoHide value was saved"
"$program" >"$work/out2.txt" 2>&1 &
app_pid=$!
wid=$(main_window)
on_top() { xprop -id "$wid" _NET_WM_STATE 2>/dev/null | grep -q ABOVE; }
wait_until "AutoHide on, but the main window is not on top" on_top
shot 3-auto-hide
wait_for_exit
echo "main window: at 0,0, 1280 wide, the design form below, the File menu opened, on top with AutoHide; screenshots in $shots"
