#!/usr/bin/env bash
# The program previews the scripted sample as a person runs it: the
# report's script sets the title, leaves out the German customers, fills
# the credit labels, feeds the sub-detail and counts into the summary. What
# the preview shows is checked through its journal; the screenshot is kept.
# Usage (inside xvfb-run): script_sample.sh PROGRAM SAMPLES_DIR SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/xvfb_common.sh"

"$program" "$samples/customer_script.LMT" /PREVIEW &
app_pid=$!

wait_for "page 1 of"
activate "Customers"
shot 1-scripted-preview

texts=$(last_texts)
grep -qx "Customers outside Germany" <<<"$texts" || fail "InitializeReport did not set the title"
grep -qx "credit 17000" <<<"$texts" || fail "the detail routine did not fill the credit label"
grep -qx "step 3 of 3" <<<"$texts" || fail "the sub-detail's routine did not feed it"
grep -qx "Germany" <<<"$texts" && fail "a German customer was printed"
grep -qx "20 customers printed, 4 in Germany left out" <<<"$texts" || fail "the summary does not show the counter"

# The whole page, the summary at its foot.
read -r x y < <(awk '$1 == "button" && $2 == "ZoomFit" {print $3, $4}' "$journal" | tail -n 1)
[ -n "$x" ] || fail "no tool-bar button ZoomFit"
zoom=$(grep '^page ' "$journal" | tail -n 1 | awk '{print $6}')
xdotool mousemove --sync "$x" "$y" click 1
zoomed() { ! page_shown "page 1 of [0-9]* zoom $zoom\$"; }
wait_until "ZoomFit left the zoom at $zoom" zoomed
shot 2-whole-page

close_preview "Customers"
wait_for_exit
