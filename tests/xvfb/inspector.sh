#!/usr/bin/env bash
# The property inspector as a new user meets it, on a real X server: two
# labels dropped on the page footer of a copy of the sample customer list,
# both selected, Bold pressed, 14 typed into the font size and red picked in
# the colour dialog; an image dropped beside them loads a JPEG through its
# Picture button; the report saved. Opened again, the first label's editors
# show bold, 14 and red. The file says so, the render tool's RTF export
# prints both labels bold at 14 points, and its drawn page shows the JPEG.
# Screenshots of the panel for a label, a band and the report.
# Usage (inside xvfb-run): inspector.sh PROGRAM SAMPLES_DIR SHOTS_DIR RENDER_PROGRAM
set -euo pipefail
source "$(dirname "$0")/xvfb_common.sh"
source "$(dirname "$0")/design_journal_common.sh"
render=$4

cp "$samples/customer_list.LMT" "$samples/lumeno_demo.LMD" "$work/"
out=$work/customer_list.LMT
photo=$work/photo.jpg
convert -size 40x30 xc:'#2060c0' "$photo"
cd "$work"

"$program" "$out" &
app_pid=$!
wait_line '^form .* zoom 100$' >/dev/null
wait_line '^control PageFooterBand1 ' >/dev/null

# The palette button of a class, on whichever page of the component bar
# holds it (each tab is tried until the button shows).
palette_button() {
  local class=$1 tx ty name
  if ! journal_has "^widget VCL_$class "; then
    while read -r tx ty name; do
      journal_has "^widget VCL_$class " && break
      click_at "$tx" "$ty"
      wait_line "^tab [0-9]+ [0-9]+ 1 $name\$" >/dev/null
    done < <(grep '^tab ' "$design" | awk '{name = $0; sub(/^tab [0-9]+ [0-9]+ [01] /, "", name); print $2, $3, name}')
  fi
  wait_line "^widget VCL_$class " | awk '{print $3, $4}'
}
# Drops a control of the class at x pixels into the page footer band.
drop() {
  local class=$1 x=$2 bx by fx fy
  read -r bx by < <(palette_button "$class")
  click_at "$bx" "$by"
  read -r fx fy _ _ < <(control PageFooterBand1)
  click_at $((fx + x)) $((fy + 3))
}
# The id of the visible window with that name, waited for.
window_named() {
  local name=$1
  shown() { xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; }
  wait_until "no window named '$name'" shown
  xdotool search --onlyvisible --name "$name" | tail -n 1
}
# "x y" of a property editor's widget on the main window's panel.
prop_at() { wait_line "^prop $1 " | awk '{print $3, $4}'; }
click_prop() {
  local x y
  read -r x y < <(prop_at "$1")
  click_at "$x" "$y"
}

drop TQRLabel 200
wait_line '^selected QRLabel$' >/dev/null
drop TQRLabel 330
wait_line '^selected QRLabel1$' >/dev/null
read -r ax ay _ _ < <(control QRLabel)
read -r cx cy _ _ < <(control QRLabel1)
click_at $((ax + 5)) $((ay + 5))
xdotool keydown shift
click_at $((cx + 5)) $((cy + 5))
xdotool keyup shift
wait_line '^selected QRLabel$' >/dev/null
wait_line '^selected QRLabel1$' >/dev/null
wait_line '^prop edCaption .* QRLabel$' >/dev/null
shot 1-two-labels-selected

click_prop Bold
wait_line '^prop Bold .* down$' >/dev/null
click_prop FontSize
xdotool key ctrl+a
xdotool type --delay 50 14
wait_line '^prop FontSize .* 14$' >/dev/null
shot 2-bold-14

# The colour dialog: the HTML field takes the colour, Enter accepts.
click_prop FontColor
dialog=$(window_named 'Select Color')
focus_window "$dialog"
xdotool key alt+h ctrl+a
xdotool type '#ff0000'
xdotool key Return
wait_until "the colour dialog stayed open" window_closed "$dialog"
wait_line '^prop FontColor .* 0000ff$' >/dev/null
shot 3-red

# An image beside them, its picture from a JPEG through the open dialog.
drop TQRImage 460
wait_line '^selected QRImage$' >/dev/null
click_prop Picture
picker=$(window_named '^Open')
focus_window "$picker"
xdotool type --delay 20 "$photo"
xdotool key Return
wait_until "the open dialog stayed open" window_closed "$picker"
shot 4-picture

# The panel for a band and for the report.
read -r hx hy _ _ < <(control SummaryBand1)
click_at $((hx + 400)) $((hy + 3))
wait_line '^prop BandType .* Summary|^prop BandType .* rbSummary' >/dev/null
shot 5-band-panel
read -r rx ry _ _ < <(control CustomerReport)
click_at $((rx + 10)) $((ry + 10))
wait_line '^prop Script ' >/dev/null
shot 6-report-panel

focus_window "$(main_window)"
xdotool key --clearmodifiers ctrl+s
saved() { grep '^form ' "$design" | tail -n 1 | grep -q ' modified 0 '; }
wait_until "Save left the report modified" saved
wait_for_exit

# The file: both labels bold, 14 points (19 pixels at 96 dpi) and red, the
# font's name as every new label has it.
tr -d '\r' <"$out" >"$work/saved.txt"
label_font() {
  awk -v n="$1" '$0 ~ "^ *object " n ": TQRLabel$"{on=1} on && /^ *Font\./{print $1 "=" $3} on && /^ *end$/{exit}' \
    "$work/saved.txt" | sort | tr '\n' ' '
}
for name in QRLabel QRLabel1; do
  font=$(label_font "$name")
  case "$font" in
    *"Font.Color=clRed "*"Font.Height=-19 "*"Font.Style=[fsBold] "*) ;;
    *) fail "$name was saved with $font" ;;
  esac
done
[ "$(label_font QRLabel)" = "$(label_font QRLabel1)" ] || fail "the two labels differ: $(label_font QRLabel) / $(label_font QRLabel1)"
grep -Eq '^ *Picture\.Data = ' "$work/saved.txt" || fail "the image's picture was not saved"

# Opened again: the first label's editors show what was saved.
rm -f "$design"
"$program" "$out" &
app_pid=$!
wait_line '^control QRLabel ' >/dev/null
read -r ax ay _ _ < <(control QRLabel)
click_at $((ax + 5)) $((ay + 5))
wait_line '^selected QRLabel$' >/dev/null
wait_line '^prop Bold .* down$' >/dev/null
wait_line '^prop FontSize .* 14$' >/dev/null
wait_line '^prop FontColor .* 0000ff$' >/dev/null
shot 7-reopened
wait_for_exit

# The render tool's RTF export: each label's run bold at 28 half-points.
"$render" "$out" --export "$work/out.rtf" >/dev/null || fail "the render tool could not export the report"
rtf=$(cat "$work"/out*.rtf)
for name in QRLabel QRLabel1; do
  grep -Eq '\\fs28 \\b[^}]*'"$name"'([^0-9A-Za-z]|$)' <<<"$rtf" || fail "the RTF export does not print $name bold at 14 points"
done
# Its pictures: the JPEG's colour, as ImageMagick decodes it, covers the
# picture's 40 x 30 pixels of the first page at 96 dpi.
"$render" "$out" --png "$work/page.png" >/dev/null || fail "the render tool could not draw the report"
colour=$(convert "$photo" -format '%[pixel:p{5,5}]' info:)
covered=$(convert "$work/page0001.png" -fuzz 6% -fill '#000000' +opaque "$colour" -fill '#ffffff' -opaque "$colour" \
  -format '%[fx:round(mean*w*h)]' info:)
[ "$covered" -ge 1000 ] || fail "the drawn page shows only $covered pixels of the picture's colour $colour"
echo "inspector: two labels bold, 14, red; an image's JPEG; saved, reopened and printed; screenshots in $shots"
