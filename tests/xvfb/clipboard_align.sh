#!/usr/bin/env bash
# The component clipboard and the alignment palette as a person uses them,
# on a real X server with a window manager. Two sample reports open in
# design forms; the country label of one is copied with Ctrl+C (the
# clipboard then holds form text another program reads: xclip shows it when
# installed), the other report's title band is selected and Ctrl+V pastes
# the label onto it. Three column headings are selected with Shift and the
# palette, opened from the View menu, lines them up on the first one's left
# edge. Ctrl+S saves; the render tool reads the saved file again: it holds
# the pasted label on the title band and the three headings at one Left.
# Usage (inside xvfb-run): clipboard_align.sh PROGRAM SAMPLES_DIR SHOTS_DIR RENDER_PROGRAM
set -euo pipefail
source "$(dirname "$0")/xvfb_common.sh"
source "$(dirname "$0")/design_journal_common.sh"
render=$4

cp "$samples/customer_list.LMT" "$samples/orders_of_country.LMT" "$samples/lumeno_demo.LMD" "$work/"
out=$work/customer_list.LMT
again=$work/again.LMT
cd "$work"

"$program" "$work/customer_list.LMT" "$work/orders_of_country.LMT" &
app_pid=$!
main_window >/dev/null
read -r x y < <(wait_line '^widget btnOK ' | awk '{print $3, $4}')
click_at "$x" "$y"
wait_gone '^widget btnOK '
wait_line '^control CountryLabel ' >/dev/null
wait_line '^control ContactHeading ' >/dev/null

# The design form window whose title starts so, and "x y" of a control of
# the form that lists it first (the customer list is read first).
form_window() {
  local wid
  for wid in $(xdotool search --onlyvisible --name "^$1" 2>/dev/null); do
    xdotool getwindowname "$wid" | grep -q ' - QReport Lumeno$' || continue
    xwininfo -id "$wid" | grep -q 'Width: 1280$' && continue
    echo "$wid"
    return 0
  done
  return 1
}
inside() { control "$1" | awk -v dx="$2" -v dy="$3" '{print $1 + dx, $2 + dy}'; }
selected() { grep -q "^selected $1\$" "$design"; }

# Copy: the label of the orders report (the window on top) with Ctrl+C.
orders=$(form_window 'Orders of a country')
read -r x y < <(inside CountryLabel 8 8)
click_at "$x" "$y"
wait_until "the country label was never selected" selected CountryLabel
focus_window "$orders"
xdotool key --clearmodifiers ctrl+c
shot 1-copied
if command -v xclip >/dev/null; then
  copied() { xclip -o -selection clipboard 2>/dev/null | grep -q '^object CountryLabel: TQRLabel'; }
  wait_until "the clipboard never held the label's form text" copied
  xclip -o -selection clipboard >"$work/clipboard.txt"
  grep -q "^  Caption = 'Country:'" "$work/clipboard.txt" || fail "the form text lacks the caption: $(cat "$work/clipboard.txt")"
  tail -n 1 "$work/clipboard.txt" | grep -q '^end' || fail "the form text does not end its block"
fi

# The orders report steps aside; the customer list's title band takes the paste.
xdotool windowmove "$orders" 900 400
customers=$(form_window 'Customer list')
focus_window "$customers"
read -r bx by bw bh < <(control TitleBand1)
click_at $((bx + bw - 60)) $((by + bh - 4))
wait_until "the title band was never selected" selected TitleBand1
focus_window "$customers"
xdotool key --clearmodifiers ctrl+v
two_labels() { [ "$(grep -c '^control CountryLabel ' "$design")" -eq 2 ]; }
wait_until "the label was never pasted" two_labels
customer_modified() { grep -q '^form frmCustomer_list modified 1 ' "$design"; }
wait_until "the paste left the report unmodified" customer_modified
shot 2-pasted

# Three headings, the contact heading first, lined up by the palette.
read -r cx _ < <(control ContactHeading)
read -r x y < <(inside ContactHeading 5 8)
click_at "$x" "$y"
for name in NoHeading CompanyHeading; do
  read -r x y < <(inside "$name" 5 8)
  xdotool mousemove --sync "$x" "$y" keydown shift click 1 keyup shift
done
three() { [ "$(grep -cE '^selected (ContactHeading|NoHeading|CompanyHeading)$' "$design")" -eq 3 ]; }
wait_until "the three headings were never selected" three
shot 3-headings-selected

focus_window "$(main_window)"
palette_shown() { xdotool search --onlyvisible --name '^Align' >/dev/null 2>&1; }
open_palette() {
  open_menu alt+v || return 0
  xdotool key a
}
step_until "the alignment palette never showed" open_palette palette_shown
palette=$(xdotool search --onlyvisible --name '^Align' | head -n 1)
# Align left edges: the first button of the top row (its client area's
# top-left corner on the screen, below the title bar).
read -r px py < <(xwininfo -id "$palette" | awk '/Absolute upper-left X/{x = $4} /Absolute upper-left Y/{y = $4} END{print x, y}')
xdotool mousemove --sync $((px + 14)) $((py + 14)) click 1
lined_up() {
  local name
  for name in NoHeading CompanyHeading ContactHeading; do
    grep -Eq "^control $name TQRLabel $cx " "$design" || return 1
  done
}
wait_until "the headings were not lined up at $cx" lined_up
shot 4-aligned

focus_window "$(main_window)"
xdotool key --clearmodifiers ctrl+s
saved() { grep -q '^form frmCustomer_list modified 0 ' "$design"; }
wait_until "Save left the report modified" saved
shot 5-saved
wait_for_exit

# Read by the render tool and written once more.
"$render" "$out" --save "$again" || fail "the render tool could not read the saved report"
tr -d '\r' <"$again" >"$work/again.txt.lmt"
# The pasted label: on the title band, with its caption.
awk '/^ *object TitleBand1:/{on = 1} on && /^ *object CountryLabel: TQRLabel$/{found = 1}
     found && /Caption = /{print; exit}' "$work/again.txt.lmt" | grep -q "'Country:'" ||
  fail "the saved report lacks the pasted label on its title band"
lefts=$(awk '/^ *object (NoHeading|CompanyHeading|ContactHeading):/{on = 1} on && /^ *Left = /{print $3; on = 0}' "$work/again.txt.lmt" | sort -u)
[ "$(echo "$lefts" | wc -l)" -eq 1 ] || fail "the headings were saved at several Lefts: $lefts"
original=$(tr -d '\r' <"$samples/customer_list.LMT" | awk '/^ *object ContactHeading:/{on = 1} on && /^ *Left = /{print $3; exit}')
[ "$lefts" = "$original" ] || fail "the headings were saved at $lefts, not at the contact heading's $original"
"$render" "$again" --export "$work/again.txt" || fail "the render tool could not print the report"
grep -q 'Country:' "$work/again.txt" || fail "the printed report does not show the pasted label"
echo "clipboard and alignment: label copied, pasted, headings aligned, saved and read again; screenshots in $shots"
