#!/usr/bin/env bash
# The design dialogs in the real program, as a new user tries them. Two
# reports open; the window list (View) lists both and a double click brings
# the other one forward. A heading's settings from its pop-up: a name another
# heading has turns the name field red, "Can't move" ticked and OK, and a
# drag then leaves the heading where it was while another heading moves. The
# palette configuration (Tools): every class of the first page dragged onto
# the second, Apply, and the component bar keeps one page; after a restart
# the bar is the same. Every wait is on the design journal. Screenshots stay
# in SHOTS_DIR.
# Usage (inside xvfb-run): design_dialogs.sh PROGRAM SAMPLES_DIR SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/xvfb_common.sh"
source "$(dirname "$0")/design_journal_common.sh"

cp "$samples/customer_list.LMT" "$samples/products_by_category.LMT" "$samples/lumeno_demo.LMD" "$work/"
cd "$work"
out=$work/out.txt
fail() {
  echo "FAILED: $*" >&2
  echo "--- design journal" >&2
  grep -Ev '^(control|widget VCL_|action|menu) ' "$design" >&2 || true
  echo "--- program output" >&2
  tail -n 40 "$out" >&2 || true
  exit 1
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
# "x y" of the row of a named list that shows text.
row() { wait_line "^item $1 [0-9]+ [0-9]+ $2\$" | awk '{print $3, $4}'; }
main_caption_is() { grep -Eq "^window frmLumeno .* $1 - QReport Lumeno\$" "$design"; }
# Opens the pop-up of a report control with a right click.
popup_on() {
  local before x y
  read -r x y _ _ < <(control "$1")
  before=$(program_windows)
  xdotool mousemove --sync $((x + 5)) $((y + 5)) click 3
  within_a_try windows_above "$before" || fail "no pop-up on $1"
}
bands_page_rows() { grep -c '^item Components ' "$design" || true; }
# Clicks the widget of a journal line ("kind name x y ...") until a check
# holds; each try reads its place anew (the window manager may move a new
# window after it shows).
click_until() {
  local place=$1 x y
  shift
  for _ in 1 2 3; do
    read -r x y < <(wait_line "$place" | awk '{print $3, $4}')
    click_at "$x" "$y"
    within_a_try "$@" && return 0
  done
  fail "a click on /$place/ did not make '$*' hold"
}

start_program "$work/customer_list.LMT" "$work/products_by_category.LMT"
wait_line '^form frmCustomer_list ' >/dev/null
wait_line '^form frmProducts_by_category ' >/dev/null
wait_until "the last report opened is not the active one" main_caption_is 'Products by category'

# The window list names both reports and the data module; a double click on
# the first report brings it forward.
focus_window "$(main_window)"
open_menu alt+v || fail "the View menu did not open"
xdotool key w
wait_line '^window Select window' >/dev/null
row lbWindows 'Customer list' >/dev/null
row lbWindows 'Products by category' >/dev/null
row lbWindows 'DMLumenoDemo  :  lumeno_demo.LMD' >/dev/null
shot 1-window-list
# (The window manager may still be placing the window, and a first click may
# only activate it: each try reads the row's place anew.)
chooser_gone() { journal_lacks '^window Select window'; }
for _ in 1 2 3; do
  read -r x y < <(row lbWindows 'Customer list')
  xdotool mousemove --sync "$x" "$y" click --repeat 2 --delay 80 1
  within_a_try chooser_gone && break
done
chooser_gone || fail "a double click did not choose the report"
wait_until "the chosen report did not come forward" main_caption_is 'Customer list'
shot 2-customer-list-forward

# The settings of a heading: a name taken by another heading is refused in red.
popup_on CompanyHeading
xdotool key p
wait_line '^window Component settings' >/dev/null
wait_line '^edit Edit1 [0-9]+ [0-9]+ #[0-9a-f]+ CompanyHeading$' >/dev/null
xdotool key ctrl+a
xdotool type --delay 20 ContactHeading
xdotool key Return
wait_line '^edit Edit1 [0-9]+ [0-9]+ #ff0000 ContactHeading$' >/dev/null
shot 3-a-taken-name-in-red
click_until '^check cbCantMove ' journal_has '^check cbCantMove [0-9]+ [0-9]+ 1$'
click_until '^widget btnOK ' journal_lacks '^window Component settings'
wait_line '^control CompanyHeading ' >/dev/null
wait_line '^form frmCustomer_list modified 1 ' >/dev/null

# Dragged, the locked heading stays; the next heading, dragged the same way,
# moves (so the first drag was taken and refused).
# Places are compared within the band: the design form moves down when the
# strip makes room for the selection's editors.
in_band() {
  local bx by x y w h
  read -r bx by _ _ < <(control ColumnHeaderBand1)
  read -r x y w h < <(control "$1")
  echo $((x - bx)) $((y - by)) "$w" "$h"
}
read -r cx cy cw ch < <(control CompanyHeading)
company=$(in_band CompanyHeading)
drag $((cx + 10)) $((cy + 5)) $((cx + 10)) $((cy + 45))
contact=$(in_band ContactHeading)
contact_moved() { [ "$(in_band ContactHeading)" != "$contact" ]; }
# Its place is read again for each try: a press made while the form was
# still moving down lands beside the heading.
drag_contact() {
  local nx ny
  read -r nx ny _ _ < <(control ContactHeading)
  drag $((nx + 10)) $((ny + 5)) $((nx + 10)) $((ny + 45))
}
step_until "the unlocked heading did not move" drag_contact contact_moved
[ "$(in_band CompanyHeading)" = "$company" ] || fail "the locked heading moved: $(in_band CompanyHeading), was $company"
shot 4-the-locked-heading-stayed

# The palette configuration: every class of the first page dragged onto the
# second page, then Apply; the bar keeps one page.
focus_window "$(main_window)"
open_menu alt+t || fail "the Tools menu did not open"
xdotool key p
wait_line '^window Component configuration' >/dev/null
row Pages Controls >/dev/null
row Pages Bands >/dev/null
row Components TQRLoopBand >/dev/null
shot 5-palette-configuration
# (A drag may be lost on its way through the X server's drag protocol; a
# person would drag again, and so does each try.)
left=$(bands_page_rows)
fewer() { [ "$(bands_page_rows)" -lt "$left" ]; }
while [ "$left" -gt 0 ]; do
  for try in 1 2 3; do
    # Both places read anew: the window manager may have moved the window.
    read -r px py < <(row Pages Controls)
    read -r x y < <(grep -m1 '^item Components ' "$design" | awk '{print $3, $4}')
    drag "$x" "$y" "$px" "$py"
    within_a_try fewer && break
    [ "$try" -eq 3 ] && fail "a dragged class stayed on its page"
  done
  left=$(bands_page_rows)
done
shot 6-first-page-emptied
click_until '^widget btnApply ' journal_lacks '^window Component configuration'
wait_gone '^tab [0-9]+ [0-9]+ [01] Bands$'
wait_line '^tab [0-9]+ [0-9]+ 1 Controls$' >/dev/null
wait_line '^widget VCL_TQRLoopBand ' >/dev/null
shot 7-one-page-on-the-bar

# Saved, so that closing asks nothing, and closed: the bar comes back so.
focus_window "$(main_window)"
xdotool key --clearmodifiers ctrl+s
saved() { grep '^form frmCustomer_list ' "$design" | grep -q ' modified 0 '; }
wait_until "Save left the report modified" saved
wait_for_exit
rm -f "$design"
start_program "$work/customer_list.LMT"
wait_line '^tab [0-9]+ [0-9]+ 1 Controls$' >/dev/null
wait_line '^widget VCL_TQRLoopBand ' >/dev/null
journal_lacks '^tab [0-9]+ [0-9]+ [01] Bands$' || fail "the emptied page came back after a restart"
shot 8-the-same-bar-after-a-restart
wait_for_exit
echo "design dialogs: window list, settings with a refused name and a move lock, palette configuration; screenshots in $shots"
