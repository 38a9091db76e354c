# What the scripts that read the design journal share (sourced after
# xvfb_common.sh): the journal file ($design, named to the program through
# QRLUMENO_DESIGN_JOURNAL), waiting for its lines, where a report control is
# on the screen, and the mouse moves a person makes on a design form.
design=$work/design.txt
export QRLUMENO_DESIGN_JOURNAL=$design

# Waits until a journal line matches the extended pattern, and prints it.
wait_line() {
  local pattern=$1
  for _ in $(seq 1 200); do
    if [ -f "$design" ] && grep -Eq "$pattern" "$design"; then
      grep -E "$pattern" "$design" | head -n 1
      return 0
    fi
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended early"
    sleep 0.1
  done
  echo "--- design journal" >&2
  cat "$design" >&2 || true
  fail "the journal never showed /$pattern/"
}

# Waits until no journal line matches.
wait_gone() {
  for _ in $(seq 1 100); do
    [ -f "$design" ] && grep -Eq "$1" "$design" || return 0
    sleep 0.1
  done
  fail "the journal still shows /$1/"
}

# "x y w h" of a report control on the screen.
control() {
  wait_line "^control $1 " | awk '{print $4, $5, $6, $7}'
}

click_at() {
  xdotool mousemove --sync "$1" "$2" click 1
}

# A left-button drag in small steps, with optional keys held.
drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 keys=${5:-}
  xdotool mousemove --sync "$x0" "$y0"
  [ -n "$keys" ] && xdotool keydown "$keys"
  xdotool mousedown 1
  local steps=10 i
  for i in $(seq 1 $steps); do
    xdotool mousemove --sync $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
    sleep 0.02
  done
  xdotool mouseup 1
  [ -n "$keys" ] && xdotool keyup "$keys"
  return 0
}
