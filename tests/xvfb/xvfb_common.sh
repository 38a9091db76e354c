# What the scripts that drive the real program under Xvfb share; sourced
# with the script's arguments PROGRAM SAMPLES_DIR SHOTS_DIR. It gives each
# run private user folders and a preview journal, starts the window manager,
# and cleans up on every way out. A step waits for the state it needs (a
# journal line, a window), never for a fixed time, so a machine with every
# core busy is only slower.
program=$1
samples=$2
shots=$3
mkdir -p "$shots"
rm -f "$shots"/*.png
work=$(mktemp -d)
journal=$work/journal.txt
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export QRLUMENO_PREVIEW_JOURNAL=$journal LC_ALL=C
# The report manager floats over the right of the screen when shown; the
# scripts click there, so it starts closed (tests/shell/report_manager_test.cpp
# drives it).
mkdir -p "$XDG_CONFIG_HOME/QReportLumeno"
printf '[Software\\Haldorn\\QrLumeno\\5.0\\RepManag]\nVisible=0\n' >"$XDG_CONFIG_HOME/QReportLumeno/registry.ini"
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

# How long one wait lasts before the step fails, in seconds: a sanitizer
# build on a loaded machine takes many seconds for what is otherwise at once.
patience=${LUM_XVFB_PATIENCE:-120}

# Runs the command (its output dropped) until it succeeds; fails with the
# message once the patience is spent. It looks ten times a second.
wait_until() {
  local message=$1
  shift
  local deadline=$((SECONDS + patience))
  until "$@" >/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$message"
    sleep 0.1
  done
}

# How long one try of a step waits for its effect before it is made again.
try_patience=$((patience / 4))
# Runs the command until it succeeds, for one try's patience; status 1 when
# it never did.
within_a_try() {
  local deadline=$((SECONDS + try_patience))
  until "$@" >/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Runs the step until the check holds. Keys pressed before the program has
# taken the focus the window manager gave it go elsewhere, so a step that
# showed nothing in a try's patience is made again, after Escape has closed
# what a half-taken step opened.
step_until() {
  local message=$1 step=$2
  shift 2
  for _ in 1 2 3; do
    "$step" || true
    within_a_try "$@" && return 0
    xdotool key Escape Escape
  done
  fail "$message"
}

# Whether the journal's last page entry has the given head ("page 2 of").
page_shown() { [ -f "$journal" ] && grep '^page ' "$journal" | tail -n 1 | grep -q "^$1"; }

# Waits until the journal's last page entry has the given head.
wait_for() {
  wait_until "the preview never showed '$1'" page_shown "$1"
}

# The texts of the last page entry.
last_texts() {
  awk '/^page /{buf=""; next} /^text /{buf=buf substr($0, 6) "\n"} /^end$/{last=buf} END{printf "%s", last}' "$journal"
}

# Whether the window has the keys; asks for them again when not (a request
# may come before the window is ready for it).
window_active() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
  xdotool windowactivate "$1" >/dev/null 2>&1 || xdotool windowfocus "$1" >/dev/null 2>&1 || true
  return 1
}

# Gives the window the keys, waited for.
focus_window() {
  wait_until "window $1 never took the keys" window_active "$1"
}

# The number of the program's windows on the screen; an open menu or a
# completer's list is one of them.
program_windows() { xdotool search --onlyvisible --classname qrlumeno 2>/dev/null | wc -l; }
windows_above() { [ "$(program_windows)" -gt "$1" ]; }
windows_at_most() { [ "$(program_windows)" -le "$1" ]; }

# Presses the keys that open a menu (or a sub-menu in an open one) and waits
# until it stands, so the keys after it reach it; status 1 when no menu came
# in a try's patience.
open_menu() {
  local before
  before=$(program_windows)
  xdotool key --clearmodifiers "$1"
  within_a_try windows_above "$before"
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
    if xwininfo -id "$wid" 2>/dev/null | grep -q 'Width: 1280$'; then
      echo "$wid"
      return 0
    fi
  done
  return 1
}

# The main window, waited for.
main_window() {
  wait_until "no main window" find_main_window
  find_main_window
}

# Whether the window is on the screen.
window_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
window_closed() { ! window_viewable "$1"; }

# Closes the preview of that name with Escape, as a person does, and waits
# until it has gone (the main window takes no close while it stands).
close_preview() {
  local wid
  wid=$(xdotool search --sync --onlyvisible --name "$1" | tail -n 1)
  focus_window "$wid"
  xdotool key Escape
  wait_until "the preview '$1' stayed open" window_closed "$wid"
}

# Closes the main window as a person does (Alt+F4 through the window
# manager), which ends the program when no design form refuses.
close_program() {
  focus_window "$(main_window)"
  xdotool key --clearmodifiers alt+F4
}

app_running() { kill -0 "$app_pid" 2>/dev/null; }
app_ended() { ! app_running; }

# Waits for the program to end and checks its status; a program that shows
# its main window is ended by closing it (a program that ends by itself has
# no main window).
wait_for_exit() {
  if app_running && find_main_window >/dev/null; then
    close_program
  fi
  wait_until "the program did not end" app_ended
  local status=0
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# A viewer of dialogs ends by itself once its dialog is answered (it has no
# main window to close); waits for that and checks its status.
wait_for_viewer_end() {
  wait_until "the viewer did not end when its dialog was answered" app_ended
  local status=0
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "the viewer ended with status $status: $(cat "$work/errors.txt" 2>/dev/null)"
}

# The window manager, once it has taken the screen (it names itself on the
# root window); one that ended before that is started again.
start_wm() {
  openbox >>"$work/openbox.log" 2>&1 &
  wm_pid=$!
}
wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
  kill -0 "$wm_pid" 2>/dev/null || start_wm
  return 1
}
start_wm
wm_deadline=$((SECONDS + patience))
until wm_ready; do
  [ "$SECONDS" -lt "$wm_deadline" ] || fail "the window manager did not start: $(tail -n 5 "$work/openbox.log")"
  sleep 0.1
done
