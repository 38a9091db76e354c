#!/usr/bin/env bash
# The program as a person uses it, on a real X server with a window manager:
# it opens the sample customer list in its preview, pages forward and back,
# zooms with the tool bar, and closes with Escape. What the window shows is
# checked through the preview's journal of page texts; the screenshots of
# each step are kept for a person to look at.
# Usage (inside xvfb-run): preview_sample.sh PROGRAM SAMPLES_DIR SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/xvfb_common.sh"

"$program" "$samples/customer_list.LMT" /PREVIEW &
app_pid=$!

# The pages are made (the progress window has gone) before the preview's own
# window is looked for.
wait_for "page 1 of"

# A key typed into the preview window, as a person types it.
press() {
  activate "Customer list"
  xdotool key "$1"
}

pages=$(grep '^page ' "$journal" | tail -n 1 | awk '{print $4}')
[ "$pages" -gt 1 ] || fail "the sample should have more than one page, has $pages"
last_texts | grep -qx "Customer list" || fail "page 1 does not show the report's title"
shot 1-first-page

press Next
wait_for "page 2 of"
last_texts | grep -qx "Customer list" && fail "page 2 still shows the title band"
shot 2-next-page

press Prior
wait_for "page 1 of"
last_texts | grep -qx "Customer list" || fail "back on page 1 the title is missing"
shot 3-back-to-first

# The zoom buttons, where the journal says they are on the screen.
click() {
  local name=$1
  local x y
  read -r x y < <(awk -v n="$name" '$1 == "button" && $2 == n {print $3, $4}' "$journal" | tail -n 1)
  [ -n "$x" ] || fail "no tool-bar button $name"
  xdotool mousemove --sync "$x" "$y" click 1
}
click Zoom100
wait_for "page 1 of $pages zoom 100"
shot 4-zoom-100
click ZoomToWidth
zoom_not_100() { ! page_shown "page 1 of $pages zoom 100\$"; }
wait_until "zoom to width left the zoom at 100" zoom_not_100
shot 5-zoom-to-width
last_texts | grep -qx "Customer list" || fail "zooming changed the page shown"

close_preview "Customer list"
wait_for_exit
echo "preview sample: $pages pages, paged and zoomed; screenshots in $shots"
