#!/usr/bin/env bash
# A barcode and a rotated label as a person places them: the program opens a
# copy of the sample customer list; the "Extra" page of the component bar is
# chosen, its barcode dropped on the title band and its rotated label beside
# it, and the report saved with Ctrl+S. The render tool prints the saved
# report to a 300 dpi page image, which zbarimg reads back as the new
# barcode's text; the saved file holds both new components.
# Usage (inside xvfb-run): barcode_design.sh PROGRAM SAMPLES_DIR SHOTS_DIR RENDER_PROGRAM
set -euo pipefail
source "$(dirname "$0")/xvfb_common.sh"
source "$(dirname "$0")/design_journal_common.sh"
render=$4
command -v zbarimg >/dev/null || { echo "SKIPPED: zbarimg is not installed (package zbar-tools)"; exit 77; }

cp "$samples/customer_list.LMT" "$samples/lumeno_demo.LMD" "$work/"
out=$work/customer_list.LMT
cd "$work"

"$program" "$out" &
app_pid=$!

wait_line '^form .* zoom 100$' >/dev/null
wait_line '^control TitleBand1 ' >/dev/null
shot 1-opened

# The "Extra" tab; once current, the journal lists its page's buttons.
read -r tx ty < <(wait_line '^tab [0-9]+ [0-9]+ [01] Extra$' | awk '{print $2, $3}')
click_at "$tx" "$ty"
wait_line '^tab [0-9]+ [0-9]+ 1 Extra$' >/dev/null
read -r bx by < <(wait_line '^widget VCL_TQRBarcode ' | awk '{print $3, $4}')
read -r rx ry < <(wait_line '^widget VCL_TQrRLabel ' | awk '{print $3, $4}')
shot 2-extra-page

read -r dx dy _ _ < <(control TitleBand1)
click_at "$bx" "$by"
click_at $((dx + 300)) $((dy + 5))
wait_line '^selected QRBarcode$' >/dev/null
# The selected barcode's editors may give the main window's strip another
# row: the design form then moves below it, band and barcode together.
barcode_in_band() {
  read -r dx dy _ _ < <(control TitleBand1)
  read -r cx cy cw ch < <(control QRBarcode)
  [ "$cx" -eq $((dx + 300)) ] && [ "$cy" -eq $((dy + 5)) ]
}
wait_until "the barcode is not where the band was clicked" barcode_in_band
[ "$cw" -eq 120 ] && [ "$ch" -eq 20 ] || fail "a new barcode is ${cw}x$ch, not 120x20"
shot 3-barcode-inserted

read -r dx dy _ _ < <(control TitleBand1)
click_at "$rx" "$ry"
click_at $((dx + 500)) $((dy + 5))
wait_line '^selected QrRLabel$' >/dev/null
read -r _ _ lw lh < <(control QrRLabel)
[ "$lw" -eq 100 ] && [ "$lh" -eq 25 ] || fail "a new rotated label is ${lw}x$lh, not 100x25"
shot 4-rotated-label-inserted

focus_window "$(main_window)"
xdotool key --clearmodifiers ctrl+s
saved() { grep '^form ' "$design" | tail -n 1 | grep -q ' modified 0 '; }
wait_until "Save left the report modified" saved
shot 5-saved
wait_for_exit

tr -d '\r' <"$out" >"$work/saved.txt"
grep -Eq '^ *object QRBarcode: TQRBarcode$' "$work/saved.txt" || fail "the barcode was not saved"
grep -Eq '^ *object QrRLabel: TQrRLabel$' "$work/saved.txt" || fail "the rotated label was not saved"
"$render" "$out" --png "$work/page.png" --dpi 300 >/dev/null || fail "the render tool could not draw the saved report"
read_back=$(zbarimg --quiet "$work/page0001.png" 2>/dev/null || true)
[ "$read_back" = "CODE-39:12" ] || fail "zbarimg read '$read_back' from the page, not the new barcode's CODE-39:12"
echo "barcode design: barcode and rotated label placed from Extra, saved, the barcode read back from the page; screenshots in $shots"
