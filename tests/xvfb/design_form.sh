#!/usr/bin/env bash
# The designer as a person uses it, on a real X server with a window manager:
# the program opens a copy of the sample customer list; a Text label is
# taken from the component bar and dropped on the detail band, dragged 40
# pixels, moved with Ctrl+Right twice, made a pixel taller with Shift+Down,
# the report zoomed with numpad +, two column headings caught with a rubber
# band and deleted, and the report saved with Ctrl+S on the main window.
# Where things are is read from the
# design journal; the screenshots of each step are kept for a person to look
# at. The saved file is read again by the render tool, which saves it once
# more and prints it: names and positions must match, the new label prints.
# Usage (inside xvfb-run): design_form.sh PROGRAM SAMPLES_DIR SHOTS_DIR RENDER_PROGRAM
set -euo pipefail
source "$(dirname "$0")/xvfb_common.sh"
source "$(dirname "$0")/design_journal_common.sh"
render=$4

cp "$samples/customer_list.LMT" "$samples/lumeno_demo.LMD" "$work/"
out=$work/customer_list.LMT
again=$work/again.LMT
cd "$work"

"$program" "$work/customer_list.LMT" &
app_pid=$!

# The design form's window has the keys: the window named after the report
# that is not the main window's own ("Customer list - QReport Lumeno").
focus_design() {
  local wid=
  for w in $(xdotool search --onlyvisible --name 'Customer list'); do
    xdotool getwindowname "$w" | grep -q '^Customer list - ' || wid=$w
  done
  [ -n "$wid" ] || fail "no design window"
  focus_window "$wid"
}

wait_line '^form .* zoom 100$' >/dev/null
wait_line '^control DetailBand1 ' >/dev/null
shot 1-opened

# The Text label button sits on one of the component bar's pages: each tab
# is tried until the button shows (once the tab is the current one, the
# journal lists its page's buttons).
wait_line '^tab ' >/dev/null
while read -r tx ty name; do
  grep -q '^widget VCL_TQRLabel ' "$design" && break
  click_at "$tx" "$ty"
  wait_line "^tab [0-9]+ [0-9]+ 1 $name\$" >/dev/null
done < <(grep '^tab ' "$design" | awk '{name = $0; sub(/^tab [0-9]+ [0-9]+ [01] /, "", name); print $2, $3, name}')
read -r bx by < <(wait_line '^widget VCL_TQRLabel ' | awk '{print $3, $4}')
click_at "$bx" "$by"
shot 2-label-button-down

# Dropped into the gap between the first two fields of the detail band.
read -r dx dy _ _ < <(control DetailBand1)
click_at $((dx + 30)) $((dy + 1))
wait_line '^selected QRLabel$' >/dev/null
# The selected label's editors may give the main window's strip another row:
# the design form then moves below it, band and label together.
label_in_band() {
  read -r dx dy _ _ < <(control DetailBand1)
  read -r lx ly lw lh < <(control QRLabel)
  [ "$lx" -eq $((dx + 30)) ] && [ "$ly" -eq $((dy + 1)) ]
}
wait_until "the new label is not where the band was clicked" label_in_band
read -r dx dy _ _ < <(control DetailBand1)
read -r lx ly lw lh < <(control QRLabel)
shot 3-label-inserted

# Pressed 10 pixels right of where the click inserted it: a press that near
# the click, soon after it, would be a double click, which does nothing.
[ "$lw" -gt 13 ] || fail "the new label is only $lw pixels wide"
drag $((lx + 10)) $((ly + 3)) $((lx + 50)) $((ly + 3))
wait_line "^control QRLabel TQRLabel $((lx + 40)) $ly " >/dev/null
shot 4-label-dragged

focus_design
xdotool key ctrl+Right ctrl+Right
wait_line "^control QRLabel TQRLabel $((lx + 42)) $ly $lw $lh$" >/dev/null
shot 5-ctrl-right-twice

xdotool key shift+Down
wait_line "^control QRLabel TQRLabel $((lx + 42)) $ly $lw $((lh + 1))$" >/dev/null
shot 6-shift-down

xdotool key KP_Add
wait_line '^form .* zoom 125$' >/dev/null
shot 7-zoomed-in

# A rubber band over the first two column headings, drawn from the empty
# part of their band back to its left end.
read -r hx hy _ _ < <(control ColumnHeaderBand1)
drag $((hx + 200)) $((hy + 1)) $((hx + 5)) $((hy + 20)) ctrl
wait_line '^selected NoHeading$' >/dev/null
wait_line '^selected CompanyHeading$' >/dev/null
[ "$(grep -c '^selected ' "$design")" -eq 2 ] || fail "the band selected more than the two headings: $(grep '^selected ' "$design" | tr '\n' ' ')"
shot 8-rubber-band

focus_design
xdotool key Delete
wait_gone '^control (NoHeading|CompanyHeading) '
wait_line '^control ContactHeading ' >/dev/null
shot 9-deleted

# Saved in place from the main window (its Save works on the active form).
focus_window "$(main_window)"
xdotool key --clearmodifiers ctrl+s
saved() { grep '^form ' "$design" | tail -n 1 | grep -q ' modified 0 '; }
wait_until "Save left the report modified" saved
[ -s "$out" ] || fail "Save wrote nothing"
shot 10-saved

wait_for_exit

# The saved file read again by the render tool and saved once more: the same
# components at the same places.
"$render" "$out" --save "$again" || fail "the render tool could not read the saved report"
# "name property value" of every position and size; the form is named after
# its file, so it is just FORM.
layout() {
  awk '{ gsub(/\r/, "") } /^ *object /{ name = seen++ ? $2 : "FORM" } /^ *(Left|Top|Width|Height) = /{ print name, $1, $3 }' "$1"
}
# Names and places exactly; a size within a pixel, since a label that sizes
# itself to its text measures it again when read (at zoom 125 the fonts of
# the two programs may round apart).
paste -d' ' <(layout "$out") <(layout "$again") | awk '
  $1 != $4 || $2 != $5 { bad = bad "\n  " $0; next }
  ($2 == "Left" || $2 == "Top") && $3 != $6 { bad = bad "\n  " $0; next }
  ($3 - $6 > 1 || $6 - $3 > 1) { bad = bad "\n  " $0 }
  END { if (bad != "") { print "differs:" bad; exit 1 } }' ||
  fail "the report read again differs in names or positions"
[ "$(layout "$out" | wc -l)" -eq "$(layout "$again" | wc -l)" ] || fail "the report read again has other components"
tr -d '\r' <"$again" >"$work/again.txt.lmt"
grep -Eq '^ *object QRLabel: TQRLabel$' "$work/again.txt.lmt" || fail "the new label was not saved"
grep -Eq "^ *Caption = 'QRLabel'$" "$work/again.txt.lmt" || fail "the new label's text is not its name"
grep -Eq '^ *object (NoHeading|CompanyHeading):' "$work/again.txt.lmt" && fail "a deleted heading was saved"
grep -Eq '^ *object ContactHeading:' "$work/again.txt.lmt" || fail "a heading the band did not touch was lost"
# Its place: 30 + 40 + 2 pixels into the band at zoom 100, 9 down, one
# pixel taller, then everything a quarter larger.
label=$(awk '/^ *object QRLabel:/{on=1} on && /^ *(Left|Top|Height) = /{printf "%s=%s ", $1, $3} on && /^ *end$/{exit}' "$work/again.txt.lmt")
[ "$label" = "Left=90 Top=1 Height=21 " ] || fail "the new label was saved at $label, not Left=90 Top=1 Height=21"
"$render" "$again" --export "$work/again.txt" || fail "the render tool could not print the report"
grep -q 'QRLabel' "$work/again.txt" || fail "the printed report does not show the new label"
echo "design form: label inserted, moved, sized, headings deleted, saved and read again; screenshots in $shots"
