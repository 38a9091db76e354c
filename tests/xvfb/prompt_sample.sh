#!/usr/bin/env bash
# The parameter prompt as a person meets it, on a real X server with a window
# manager: the country sample asks for its country before the preview; the
# person types "Spain" and presses Enter, and the preview shows only Spanish
# orders. The preview's journal says what the window shows; screenshots of
# the prompt and of the preview are kept for a person to look at.
# Usage (inside xvfb-run): prompt_sample.sh PROGRAM SAMPLES_DIR SHOTS_DIR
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

shot() {
  import -window root "$shots/$1.png"
}

openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1

"$program" "$samples/orders_of_country.LMT" /PREVIEW &
app_pid=$!

prompt=$(xdotool search --sync --onlyvisible --name "Parameter initialization" | tail -n 1)
[ -n "$prompt" ] || fail "the parameter prompt did not come up"
[ ! -f "$journal" ] || ! grep -q '^page ' "$journal" || fail "the preview came before the prompt was answered"
xdotool windowactivate --sync "$prompt" >/dev/null 2>&1 || xdotool windowfocus --sync "$prompt" || true
sleep 0.5
shot 1-prompt
# The first row has the focus, its stored value shown: replace it.
xdotool key ctrl+a
xdotool type --delay 50 "Spain"
sleep 0.3
shot 2-prompt-answered
xdotool key Return

for _ in $(seq 1 200); do
  [ -f "$journal" ] && grep -q '^page 1 of' "$journal" && break
  sleep 0.1
done
grep -q '^page 1 of' "$journal" || fail "no preview after the prompt"
texts=$(awk '/^page /{buf=""; next} /^text /{buf=buf substr($0, 6) "\n"} /^end$/{last=buf} END{printf "%s", last}' "$journal")
echo "$texts" | grep -qx "Spain" || fail "the preview does not show Spain"
echo "$texts" | grep -qx "Denmark" && fail "the preview still shows Denmark"
echo "$texts" | grep -qx "Madrid" || fail "no Spanish order on the first page"
sleep 0.5
shot 3-preview-spain

wid=$(xdotool search --sync --onlyvisible --name "Orders of a country" | tail -n 1)
[ -n "$wid" ] || fail "no preview window"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" || true
xdotool key Escape
for _ in $(seq 1 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end when its preview closed"
wait "$app_pid" && status=0 || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "prompt sample: answered Spain, the preview shows Spanish orders; screenshots in $shots"
