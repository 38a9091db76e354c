#!/usr/bin/env bash
# The program as a person uses it, on a real X server with a window manager:
# it opens the sample customer list in its preview, pages forward and back,
# zooms with the tool bar, and closes with Escape. What the window shows is
# checked through the preview's journal of page texts; the screenshots of
# each step are kept for a person to look at.
# Usage (inside xvfb-run): preview_sample.sh PROGRAM SAMPLES_DIR SHOTS_DIR
set -euo pipefail
program=$1
samples=$2
shots=$3
mkdir -p "$shots"
rm -f "$shots"/*.png
work=$(mktemp -d)
journal=$work/journal.txt
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export QRLUMENO_PREVIEW_JOURNAL=$journal LC_ALL=C
unset QT_QPA_PLATFORM
wm_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  [ -f "$journal" ] && { echo "--- journal" >&2; tail -n 40 "$journal" >&2; }
  exit 1
}

# Waits until the journal's last page entry has the given head ("page 2 of").
wait_for() {
  local want=$1
  for _ in $(seq 1 200); do
    if [ -f "$journal" ] && grep '^page ' "$journal" | tail -n 1 | grep -q "^$want"; then
      return 0
    fi
    sleep 0.1
  done
  fail "the preview never showed '$want'"
}

# The texts of the last page entry.
last_texts() {
  awk '/^page /{buf=""; next} /^text /{buf=buf substr($0, 6) "\n"} /^end$/{last=buf} END{printf "%s", last}' "$journal"
}

shot() {
  import -window root "$shots/$1.png"
}

openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1

"$program" "$samples/customer_list.LMT" /PREVIEW &
app_pid=$!

# The pages are made (the progress window has gone) before the preview's own
# window is looked for.
wait_for "page 1 of"

# A key typed into the preview window, as a person types it: the window is
# looked up afresh (Qt may replace it while it settles) and brought forward.
press() {
  local wid
  wid=$(xdotool search --sync --onlyvisible --name "Customer list" | tail -n 1)
  [ -n "$wid" ] || fail "no preview window"
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" || true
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
for _ in $(seq 1 50); do
  zoom=$(grep '^page ' "$journal" | tail -n 1 | awk '{print $6}')
  [ "$zoom" != 100 ] && break
  sleep 0.1
done
[ "$zoom" != 100 ] || fail "zoom to width left the zoom at 100"
shot 5-zoom-to-width
last_texts | grep -qx "Customer list" || fail "zooming changed the page shown"

press Escape
for _ in $(seq 1 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  fail "the program did not end when its preview closed"
fi
wait "$app_pid" && status=0 || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "preview sample: $pages pages, paged and zoomed; screenshots in $shots"
