# What the scripts that drive the real program under Xvfb share; sourced
# with the script's arguments PROGRAM SAMPLES_DIR SHOTS_DIR. It gives each
# run private user folders and a preview journal, starts the window manager,
# and cleans up on every way out.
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

# Brings the visible window with this name forward (looked up afresh: Qt may
# replace it while it settles).
activate() {
  local wid
  wid=$(xdotool search --sync --onlyvisible --name "$1" | tail -n 1)
  [ -n "$wid" ] || fail "no window named '$1'"
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" || true
}

# The program's main window: the window of that name as wide as the screen
# under its own name or after the report's title (the splash bears the name
# too, previews and design forms end in it); nothing when there is none
# (status 1).
find_main_window() {
  local wid
  for wid in $(xdotool search --onlyvisible --name '(^| - )QReport Lumeno$' 2>/dev/null); do
    if xwininfo -id "$wid" | grep -q 'Width: 1280$'; then
      echo "$wid"
      return 0
    fi
  done
  return 1
}

# The main window, waited for.
main_window() {
  for _ in $(seq 1 100); do
    find_main_window && return 0
    sleep 0.1
  done
  fail "no main window"
}

# Closes the main window as a person does (Alt+F4 through the window
# manager), which ends the program when no design form refuses.
close_program() {
  local wid
  wid=$(main_window)
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers alt+F4
}

# Waits for the program to end and checks its status; a program that shows
# its main window is ended by closing it.
wait_for_exit() {
  for _ in $(seq 1 10); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null && find_main_window >/dev/null; then
    close_program
  fi
  for _ in $(seq 1 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "the program did not end"
  fi
  local status=0
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1
