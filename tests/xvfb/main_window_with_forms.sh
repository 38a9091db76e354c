#!/usr/bin/env bash
# The main window working for the design forms below it, on a private X
# server with a window manager. Two reports open in design forms below the
# main window; collapsing a speed bar to a tab makes the window taller and
# every design form's title bar stays below it; Ctrl+N and Ctrl+S pressed on
# a design form make a new report and ask where to save it; the Print
# button's hint shows while a design form is the active window. A second start with
# auto hide on: the mouse entering a design form slides the main window up
# until only its bottom strip shows, and the mouse on that strip brings it
# back. Every wait is on the design journal. Screenshots stay in SHOTS_DIR.
# Usage (inside xvfb-run): main_window_with_forms.sh PROGRAM SAMPLES_DIR SHOTS_DIR
set -euo pipefail
# Private user folders, the window manager, clean-up and shot().
source "$(dirname "$0")/xvfb_common.sh"
# The design journal ($design), wait_line, wait_gone, click_at.
source "$(dirname "$0")/design_journal_common.sh"

ini=$XDG_CONFIG_HOME/QReportLumeno/registry.ini
out=$work/out.txt
fail() {
  echo "FAILED: $*" >&2
  echo "--- design journal" >&2
  grep -E '^(window|speedbar|striptab|form|hint) ' "$design" >&2 || true
  echo "--- program output" >&2
  tail -n 40 "$out" >&2 || true
  exit 1
}
cp "$samples/customer_list.LMT" "$work/first.LMT"
cp "$samples/customer_list.LMT" "$work/second.LMT"
# Their data module beside them: nothing of them is left out on reading.
cp "$samples/lumeno_demo.LMD" "$work/"

# Waits (up to the patience) until a check on the journal holds.
wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + patience))
  until [ -f "$design" ] && "$@"; do
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended early"
    [ "$SECONDS" -lt "$deadline" ] || fail "$what"
    sleep 0.1
  done
}
# The main window's frame: "x y w h".
main_frame() { awk '$1 == "window" && $2 == "frmLumeno" {print $3, $4, $5, $6; exit}' "$design"; }
# Every design form's window starts at or below the main window's bottom.
forms_below_main() {
  awk '$1 == "window" && $2 == "frmLumeno" {bottom = $4 + $6}
       $1 == "window" && $2 == "lum::TFormHost" {forms++; if ($4 < top || top == "") top = $4}
       END {exit !(forms > 0 && bottom > 0 && top >= bottom)}' "$design"
}
form_count() { grep -c '^form ' "$design" || true; }
forms_are() { [ "$(form_count)" -eq "$1" ]; }
form_shown() { [ -n "$(form_middle "$1")" ]; }
# "x y" of the middle of the client area of a design form window whose
# title matches.
form_middle() {
  awk -v title="$1" '$1 == "window" && $2 == "lum::TFormHost" {
      t = $8; for (i = 9; i <= NF; i++) t = t " " $i
      if (t ~ title) {print $3 + int($5 / 2), $7 + int(($6 - ($7 - $4)) / 2); exit}
    }' "$design"
}
start_program() {
  "$program" "$@" >"$out" 2>&1 &
  app_pid=$!
  main_window >/dev/null
  # The start-up box goes with its Ok button.
  read -r x y <<<"$(wait_line '^widget btnOK ' | awk '{print $3, $4}')"
  click_at "$x" "$y"
  wait_gone '^widget btnOK '
}
stop_program() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
  rm -f "$design"
}

start_program "$work/first.LMT" "$work/second.LMT"
wait_until "two design forms never showed" forms_are 2
wait_until "a design form lies under the main window at the start" forms_below_main
shot 1-two-forms-below-the-main-window

# A bar collapsed to a tab: the window grows and the forms go below it.
height_before=$(main_frame | awk '{print $4}')
read -r x y <<<"$(wait_line '^grip [0-9]+ [0-9]+ File$' | awk '{print $2, $3}')"
click_at "$x" "$y"
wait_line '^speedbar collapsed File$' >/dev/null
wait_until "the main window did not grow for the tab" \
  awk -v h="$height_before" '$1 == "window" && $2 == "frmLumeno" {exit !($6 > h)}' "$design"
wait_until "a design form's title bar stays under the grown main window" forms_below_main
shot 2-bar-collapsed-forms-below

# Ctrl+N on a design form makes a new report; Ctrl+S there asks where to save it.
read -r x y <<<"$(form_middle 'QReport Lumeno$')"
click_at "$x" "$y"
xdotool key --clearmodifiers ctrl+n
wait_until "Ctrl+N on a design form made no report" forms_are 3
wait_until "the new report's window never showed" form_shown '^Untitled - QReport Lumeno$'
read -r x y <<<"$(form_middle '^Untitled - QReport Lumeno$')"
click_at "$x" "$y"
xdotool key --clearmodifiers ctrl+s
wait_line '^window QFileDialog ' >/dev/null
shot 3-ctrl-s-on-a-design-form-asks-where
xdotool key --clearmodifiers Escape
wait_gone '^window QFileDialog '

# The Print button's hint shows while the design form is the active window
# (the mouse comes to rest on the button).
read -r x y <<<"$(wait_line '^button [0-9]+ [0-9]+ 11 ' | awk '{print $2, $3}')"
xdotool mousemove --sync "$x" "$y" mousemove --sync $((x + 1)) $((y + 1))
wait_line '^hint Print the report' >/dev/null
shot 4-hint-over-an-inactive-main-window
stop_program

# Auto hide on: the mouse in a design form hides the main window but for
# its bottom strip; on that strip it comes back.
mkdir -p "$(dirname "$ini")"
cat >"$ini" <<'INI'
[Software\Haldorn\QrLumeno\5.0\Config]
FirstTime=False
AutoHide=true
INI
start_program "$work/first.LMT"
wait_until "the design form never showed" forms_are 1
read -r x y <<<"$(form_middle 'QReport Lumeno$')"
xdotool mousemove --sync "$x" "$y"
# (The window manager may keep a few pixels more than the 4 asked for.)
wait_until "auto hide left the main window on the screen" \
  awk '$1 == "window" && $2 == "frmLumeno" {exit !($4 < 0 && $4 + $6 <= 16 && $4 + $6 > 0)}' "$design"
shot 5-auto-hide-hid-the-main-window
xdotool mousemove --sync 640 2
wait_until "the main window did not come back to the top" \
  awk '$1 == "window" && $2 == "frmLumeno" {exit !($4 == 0)}' "$design"
# The design form keeps its place under the window (auto hide's layout).
awk '$1 == "window" && $2 == "lum::TFormHost" {exit !($4 < 50)}' "$design" ||
  fail "the design form was pushed away from under the auto-hiding window"
shot 6-auto-hide-brought-it-back
stop_program
echo "main window with design forms: ok"
