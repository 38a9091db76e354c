#!/usr/bin/env bash
# Documents as a person handles them in the program, on a real X server with
# a window manager: File > Open (Ctrl+O) a copy of the sample customer list,
# drag a column heading 40 pixels to the right, Save (Ctrl+S), File > Close;
# File > Reopen then lists the file, and the program ends keeping it in the
# recent list. The render tool reads the saved file: the heading is at its
# new place and prints. Screenshots of each step are kept for a person.
# Usage (inside xvfb-run): document_commands.sh PROGRAM SAMPLES_DIR SHOTS_DIR RENDER_PROGRAM
set -euo pipefail
source "$(dirname "$0")/xvfb_common.sh"
source "$(dirname "$0")/design_journal_common.sh"
render=$4

mkdir -p "$work/docs"
cp "$samples/customer_list.LMT" "$samples/lumeno_demo.LMD" "$work/docs/"
report=$work/docs/customer_list.LMT
cd "$work"

"$program" &
app_pid=$!

# The main window takes the keys.
focus_main() {
  focus_window "$(main_window)"
}

# Whether a visible window has exactly this name.
window_shown() {
  xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}
window_gone() { ! window_shown "$1"; }

focus_main
shot 1-started

# File > Open: the dialog takes the file's name. Return is pressed again
# while the dialog stays, since the first may only close the name completer
# (a window of its own above the dialog).
ctrl_o() {
  focus_main
  xdotool key --clearmodifiers ctrl+o
}
step_until "Ctrl+O opened no dialog" ctrl_o window_shown Open
dialog_windows=$(program_windows)
shot 2-open-dialog
xdotool type --delay 20 "$report"
answered() { window_gone Open || windows_at_most "$dialog_windows"; }
for _ in 1 2 3; do
  window_shown Open || break
  xdotool key Return
  wait_until "Return neither closed the completer nor the dialog" answered
done
wait_line '^control ContactHeading ' >/dev/null
wait_line '^form .* modified 0 ' >/dev/null
shot 3-opened

# Selected first: its editors may give the main window's strip another row,
# and the design form then moves down below it; the drag waits for that.
read -r hx hy _ _ < <(control ContactHeading)
click_at $((hx + 5)) $((hy + 5))
wait_line '^selected ContactHeading$' >/dev/null
read -r bx _ _ _ < <(control ColumnHeaderBand1)
read -r hx _ _ _ < <(control ContactHeading)
rel_x=$((hx - bx))
# The design form's window starts below the main window's, whatever its height.
form_below_strip() {
  local main form
  main=$(grep '^window frmLumeno ' "$design" | tail -n 1 | awk '{print $4 + $6}')
  form=$(grep '^window lum::TFormHost ' "$design" | tail -n 1 | awk '{print $4}')
  [ -n "$main" ] && [ -n "$form" ] && [ "$form" -ge "$main" ]
}
wait_until "the design form is not below the main window" form_below_strip
read -r hx hy _ _ < <(control ContactHeading)
drag $((hx + 5)) $((hy + 5)) $((hx + 45)) $((hy + 5))
moved_right() {
  read -r bx _ _ _ < <(control ColumnHeaderBand1)
  read -r hx _ _ _ < <(control ContactHeading)
  [ $((hx - bx)) -eq $((rel_x + 40)) ]
}
wait_until "ContactHeading did not move 40 pixels right in its band" moved_right
wait_line '^form .* modified 1 ' >/dev/null
shot 4-dragged

ctrl_s() {
  focus_main
  xdotool key --clearmodifiers ctrl+s
}
step_until "Ctrl+S did not save" ctrl_s journal_has '^form .* modified 0 '
shot 5-saved

# File > Close.
file_close() {
  focus_main
  open_menu alt+f || return 0
  [ -f "$shots/6-file-menu.png" ] || shot 6-file-menu
  xdotool key c
}
step_until "File > Close left the form open" file_close journal_lacks '^form '
shot 7-closed

# File > Reopen lists the file again.
base_windows=$(program_windows)
file_reopen() {
  focus_main
  open_menu alt+f && open_menu r
}
step_until "File > Reopen showed no list" file_reopen windows_above $((base_windows + 1))
shot 8-reopen-menu
xdotool key Escape Escape
wait_until "the menus stayed open" windows_at_most "$base_windows"

# File > Exit: the recent list is kept in the settings.
file_exit() {
  focus_main
  open_menu alt+f && xdotool key x
}
step_until "File > Exit did not end the program" file_exit app_ended
wait "$app_pid" || true
app_pid=
grep -rq "customer_list.LMT" "$XDG_CONFIG_HOME" || fail "the recent report list does not hold the file"

# The saved file read by the render tool: the heading 40 pixels to the right.
again=$work/again.LMT
"$render" "$report" --save "$again" || fail "the render tool could not read the saved report"
left=$(tr -d '\r' <"$again" | awk '/^ *object ContactHeading:/{on=1} on && /^ *Left = /{print $3; exit}')
[ "$left" = "312" ] || fail "the heading was saved at Left=$left, not 312"
"$render" "$report" --export "$work/out.txt" || fail "the render tool could not print the report"
grep -q 'Contact' "$work/out.txt" || fail "the printed report does not show the heading"
echo "documents: opened, heading dragged, saved, closed, listed under Reopen, read again at Left=312; screenshots in $shots"
