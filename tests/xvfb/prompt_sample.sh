#!/usr/bin/env bash
# The parameter prompt as a person meets it, on a real X server with a window
# manager: the country sample asks for its country before the preview; the
# person types "Spain" and presses Enter, and the preview shows only Spanish
# orders. The preview's journal says what the window shows; screenshots of
# the prompt and of the preview are kept for a person to look at.
# Usage (inside xvfb-run): prompt_sample.sh PROGRAM SAMPLES_DIR SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/xvfb_common.sh"

"$program" "$samples/orders_of_country.LMT" /PREVIEW &
app_pid=$!

activate "Parameter initialization"
[ ! -f "$journal" ] || ! grep -q '^page ' "$journal" || fail "the preview came before the prompt was answered"
shot 1-prompt
# The first row has the focus, its stored value shown: replace it.
xdotool key ctrl+a
xdotool type --delay 50 "Spain"
shot 2-prompt-answered
xdotool key Return

wait_for "page 1 of"
texts=$(last_texts)
echo "$texts" | grep -qx "Spain" || fail "the preview does not show Spain"
echo "$texts" | grep -qx "Denmark" && fail "the preview still shows Denmark"
echo "$texts" | grep -qx "Madrid" || fail "no Spanish order on the first page"
shot 3-preview-spain

close_preview "Orders of a country"
wait_for_exit
echo "prompt sample: answered Spain, the preview shows Spanish orders; screenshots in $shots"
