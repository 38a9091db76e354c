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
  xdotool windowactivate --sync "$(main_window)" >/dev/null 2>&1 || true
  sleep 0.3
}

# File menu, then the item's key once the menu has had time to come up.
file_menu() {
  xdotool key alt+f
  sleep 0.5
  [ -f "$shots/6-file-menu.png" ] || shot 6-file-menu
  xdotool key "$1"
}

focus_main
shot 1-started

# Whether a visible window has exactly this name.
window_shown() {
  xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# Presses keys until the check holds: a key sent before a menu or dialog
# has come up on a loaded machine goes elsewhere, so the step is tried again.
keys_until() {
  local check=$1
  shift
  for _ in 1 2 3 4 5; do
    "$@"
    for _ in $(seq 1 30); do
      eval "$check" && return 0
      sleep 0.1
    done
    xdotool key Escape Escape
    focus_main
  done
  fail "no effect of: $*"
}

# File > Open: the dialog takes the file's name. Return is pressed again
# while the dialog stays, since the first may only close the name completer.
keys_until 'window_shown Open' xdotool key ctrl+o
shot 2-open-dialog
xdotool type --delay 20 "$report"
sleep 0.3
for _ in 1 2 3 4 5; do
  window_shown Open || break
  xdotool key Return
  sleep 1
done
wait_line '^control ContactHeading ' >/dev/null
wait_line '^form .* modified 0 ' >/dev/null
shot 3-opened

read -r hx hy _ _ < <(control ContactHeading)
drag $((hx + 5)) $((hy + 5)) $((hx + 45)) $((hy + 5))
wait_line "^control ContactHeading TQRLabel $((hx + 40)) $hy " >/dev/null
wait_line '^form .* modified 1 ' >/dev/null
shot 4-dragged

focus_main
keys_until "grep -Eq '^form .* modified 0 ' '$design'" xdotool key ctrl+s
shot 5-saved

# File > Close.
focus_main
keys_until "! grep -Eq '^form ' '$design'" file_menu c
shot 7-closed

# File > Reopen lists the file again.
focus_main
xdotool key alt+f
sleep 0.5
xdotool key r
sleep 0.7
shot 8-reopen-menu
xdotool key Escape Escape
sleep 0.3

# File > Exit: the recent list is kept in the settings.
focus_main
keys_until '! kill -0 "$app_pid" 2>/dev/null' file_menu x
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
