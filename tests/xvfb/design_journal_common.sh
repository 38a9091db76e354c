# What the scripts that read the design journal share (sourced after
# xvfb_common.sh): the journal file ($design, named to the program through
# QRLUMENO_DESIGN_JOURNAL), waiting for its lines, where a report control is
# on the screen, and the mouse moves a person makes on a design form.
design=$work/design.txt
export QRLUMENO_DESIGN_JOURNAL=$design

# Whether a journal line matches the extended pattern.
journal_has() { [ -f "$design" ] && grep -Eq "$1" "$design"; }
journal_lacks() { [ -f "$design" ] && ! grep -Eq "$1" "$design"; }
# Whether the journal shows the pattern, failing at once when the program
# has ended (it never will then).
journal_shows() {
  journal_has "$1" && return 0
  app_running || fail "the program ended early"
  return 1
}

# Waits until a journal line matches the extended pattern, and prints it.
wait_line() {
  local pattern=$1
  if ! journal_shows "$pattern"; then
    local deadline=$((SECONDS + patience))
    until journal_shows "$pattern"; do
      if [ "$SECONDS" -ge "$deadline" ]; then
        echo "--- design journal" >&2
        cat "$design" >&2 || true
        fail "the journal never showed /$pattern/"
      fi
      sleep 0.1
    done
  fi
  grep -E "$pattern" "$design" | head -n 1
}

# Waits until no journal line matches.
wait_gone() {
  wait_until "the journal still shows /$1/" journal_lacks "$1"
}

# "x y w h" of a report control on the screen.
control() {
  wait_line "^control $1 " | awk '{print $4, $5, $6, $7}'
}

click_at() {
  xdotool mousemove --sync "$1" "$2" click 1
}

# A left-button drag in small steps, with optional keys held. The program
# takes the events in the order they came, however late it gets to them.
drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 keys=${5:-}
  xdotool mousemove --sync "$x0" "$y0"
  [ -n "$keys" ] && xdotool keydown "$keys"
  xdotool mousedown 1
  local steps=10 i
  for i in $(seq 1 $steps); do
    xdotool mousemove --sync $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
  done
  xdotool mouseup 1
  [ -n "$keys" ] && xdotool keyup "$keys"
  return 0
}
