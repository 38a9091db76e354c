#!/usr/bin/env bash
# The report wizard as a new user runs it, on a real X server with a window
# manager: File > Report wizard, Next, the sample database and its customers
# table typed into their boxes, three fields taken by double clicks, Next
# through fonts, title and layout, Finish; the new design form shows the
# fields, and File > Preview shows the title, the captions and the first
# company (by the primary key). Screenshots of each step are kept for a person.
# Usage (inside xvfb-run): report_wizard.sh PROGRAM SAMPLES_DIR SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/xvfb_common.sh"
source "$(dirname "$0")/design_journal_common.sh"
cd "$work"

"$program" &
app_pid=$!

window_shown() { xdotool search --onlyvisible --name "^$1" >/dev/null 2>&1; }
wizard() { xdotool search --onlyvisible --name '^Report wizard' 2>/dev/null | tail -n 1; }

# The wizard's named push buttons and list rows stand in the journal with
# their centres on the screen.
press() { click_at $(wait_line "^widget $1 " | awk '{print $3, $4}'); }

# The start-up box goes with its Ok button.
main_window >/dev/null
press btnOK
wait_gone '^widget btnOK '
focus_window "$(main_window)"
shot 1-started

# The File menu opened by a click on its title, and its third item clicked
# (the top of the main window's client area is in the journal).
file_wizard() {
  local top
  top=$(wait_line '^window frmLumeno ' | awk '{print $7}')
  focus_window "$(main_window)"
  click_at 20 $((top + 8))
  within_a_try windows_above 1 || return 0
  click_at 75 $((top + 73))
}
step_until "File > Report wizard showed no wizard" file_wizard window_shown 'Report wizard'
focus_window "$(wizard)"
shot 2-first-page

# Next: the table page. Its boxes take the database and the table.
press btnNext
wait_line '^widget btnPrev ' >/dev/null
xdotool key --clearmodifiers alt+d
xdotool type --delay 20 "LumenoDemo"
xdotool key --clearmodifiers alt+t
xdotool type --delay 20 "customers"
shot 3-table-page

# Next: the fields page; three fields taken by double clicks.
press btnNext
wait_line '^widget btnAddAll ' >/dev/null
for field in id company contact; do
  read -r x y < <(wait_line "^item lbAvailable [0-9]+ [0-9]+ $field\$" | awk '{print $3, $4}')
  xdotool mousemove --sync "$x" "$y" click --repeat 2 --delay 80 1
  wait_line "^item lbChosen [0-9]+ [0-9]+ $field\$" >/dev/null
done
shot 4-fields-chosen

# Fonts, report settings, layout and the last page, then Finish.
press btnNext
wait_gone '^widget btnAddAll '
for _ in 1 2 3; do press btnNext; done
shot 5-last-page
press btnNext
wait_line '^control QRDBText2 TQRDBText ' >/dev/null
wait_line '^form .* modified 1 ' >/dev/null
shot 6-report-built

# File > Preview: the title, the captions and the first company by name.
file_preview() {
  focus_window "$(main_window)"
  open_menu alt+f || return 0
  xdotool key v
}
step_until "File > Preview showed no page" file_preview page_shown 'page 1 of'
texts=$(last_texts)
shot 7-preview
for text in "customers list" "company" "contact" "Blauer See Import Store"; do
  grep -qF "$text" <<<"$texts" || fail "the preview does not show '$text'"
done
echo "report wizard: customers list built from three fields and previewed; screenshots in $shots"
