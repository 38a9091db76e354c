#!/usr/bin/env bash
# What a person sees of the selection and the component bar, on a real X
# server: a plain click on a control paints its grab handles at once and
# takes them off the control selected before, Shift+click turns both into
# the small red marks; then every class of every component-bar page is
# dropped on the title band, each one shows on the report where it was
# dropped, and is deleted again. Where things are comes from the design
# journal, what they look like from screenshots of the screen; each wait is
# for a state (a journal line or a pixel), never for a fixed time.
# Usage (inside xvfb-run): design_handles_inserts.sh PROGRAM SAMPLES_DIR SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/xvfb_common.sh"
source "$(dirname "$0")/design_journal_common.sh"

cp "$samples/customer_list.LMT" "$samples/lumeno_demo.LMD" "$work/"
cd "$work"
"$program" "$work/customer_list.LMT" &
app_pid=$!

# "#RRGGBB" of a screen pixel.
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- | awk 'NR == 2 { print $3 }'
}

# Waits until the pixel has (or, with "not", no longer has) the colour.
wait_pixel() {
  local x=$1 y=$2 colour=$3 negate=${4:-} now=
  for _ in $(seq 1 100); do
    now=$(pixel "$x" "$y")
    if [ -z "$negate" ] && [ "$now" = "$colour" ]; then return 0; fi
    if [ -n "$negate" ] && [ "$now" != "$colour" ]; then return 0; fi
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended early"
    sleep 0.1
  done
  fail "pixel $x,$y is $now, waited for ${negate:+not }$colour"
}

# Waits until the pixel (dx, dy) from the control's top-left corner has (or
# no longer has) the colour. The control's place is read again each time:
# the design form moves down when the strip makes room for the selection's
# editors.
wait_control_pixel() {
  local name=$1 dx=$2 dy=$3 colour=$4 negate=${5:-} now= x y
  for _ in $(seq 1 100); do
    read -r x y _ _ < <(control "$name")
    now=$(pixel $((x + dx)) $((y + dy)))
    if [ -z "$negate" ] && [ "$now" = "$colour" ]; then return 0; fi
    if [ -n "$negate" ] && [ "$now" != "$colour" ]; then return 0; fi
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended early"
    sleep 0.1
  done
  fail "pixel $dx,$dy of $name is $now, waited for ${negate:+not }$colour"
}

olive='#808000' # the fill of a lone selection's handles
red='#FF0000'   # the marks of a control among several

wait_line '^form .* zoom 100$' >/dev/null
wait_line '^control TitleBand1 ' >/dev/null
# Two data fields of the detail band, away from its left edge.
fields=($(grep '^control [A-Za-z]* TQRDBText ' "$design" | awk '$4 > 100 { print $2 }' | head -n 2))
first=${fields[0]:-}
second=${fields[1]:-}
[ -n "$first" ] && [ -n "$second" ] || fail "no two data fields on the detail band"
read -r ax ay aw ah < <(control "$first")
read -r bx by bw bh < <(control "$second")
shot 1-opened

# A plain click: the handles come at once, on the top-left corner (kind 0
# is a square centred on it).
click_at $((ax + aw / 2)) $((ay + ah / 2))
wait_line "^selected $first\$" >/dev/null
wait_control_pixel "$first" -1 -1 "$olive"
shot 2-first-selected

# Another control: its handles come, the first one's go.
read -r bx by bw bh < <(control "$second")
click_at $((bx + bw / 2)) $((by + bh / 2))
wait_line "^selected $second\$" >/dev/null
wait_control_pixel "$second" -1 -1 "$olive"
wait_control_pixel "$first" -1 -1 "$olive" not
shot 3-second-selected

# Shift+click adds the first: both show the red marks inside.
read -r ax ay aw ah < <(control "$first")
xdotool mousemove --sync $((ax + aw / 2)) $((ay + ah / 2)) keydown shift click 1 keyup shift
wait_line "^selected $first\$" >/dev/null
wait_control_pixel "$first" 2 2 "$red"
wait_control_pixel "$second" 2 2 "$red"
wait_control_pixel "$second" -1 -1 "$olive" not
shot 4-both-selected

# Every class of every page, dropped on the empty right part of the title
# band. The spot is photographed before and after (with the report selected,
# so no handle is in the picture): what was dropped must change it. The
# band's place is read again after every selection, since the design form
# moves when the strip makes room for the selection's editors.
report=$(wait_line '^control [A-Za-z0-9_]+ TQReport ' | awk '{print $2}')
band_place() {
  read -r tx ty tw th < <(control TitleBand1)
  spot_x=$((tx + tw - 240))
  spot_y=$((ty + 4))
}
select_report() {
  band_place
  click_at $((tx + tw + 10)) $((ty + 2))
  wait_line "^selected $report\$" >/dev/null
  band_place
}
# The control sits where the spot was clicked, relative to its band.
at_spot() {
  band_place
  read -r cx cy cw ch < <(control "$1")
  [ "$cx" -eq $((spot_x + 5)) ] && [ "$cy" -eq $((spot_y + 5)) ]
}
inserted=0
names=
while read -r tab_x tab_y tab_name; do
  click_at "$tab_x" "$tab_y"
  wait_line "^tab $tab_x $tab_y 1 " >/dev/null
  for button in $(grep '^widget VCL_' "$design" | awk '{print $2}'); do
    class=${button#VCL_}
    case $class in TQRSubDetail | TQRBand | TQRChildBand | TQRGroup | TQRStringsBand | TQRLoopBand) continue ;; esac
    # The report alone selected: no handles anywhere.
    select_report
    import -window root -crop "230x100+$spot_x+$spot_y" "$work/before.png"
    read -r px py < <(wait_line "^widget $button " | awk '{print $3, $4}')
    click_at "$px" "$py"
    click_at $((spot_x + 5)) $((spot_y + 5))
    name=$(wait_line "^selected [A-Za-z0-9_]+\$" | awk '{print $2}')
    line=$(wait_line "^control $name ")
    read -r _ _ cls cx cy cw ch <<<"$line"
    [ "$cls" = "$class" ] || fail "a $class was asked for, a $cls came"
    [ "$cw" -gt 0 ] && [ "$ch" -gt 0 ] || fail "$class arrived $cw x $ch: it cannot be seen or clicked"
    wait_until "$class did not arrive where the band was clicked" at_spot "$name"
    select_report
    wait_control_pixel "$name" -1 -1 "$olive" not
    import -window root -crop "230x100+$spot_x+$spot_y" "$work/after.png"
    cp "$work/after.png" "$shots/5-insert-$class.png"
    changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)
    awk -v n="$changed" 'BEGIN { exit !(n + 0 > 0) }' || fail "$class was inserted but nothing of it shows ($changed)"
    # Deleted again: selected with a click, then the Delete key.
    read -r cx cy _ _ < <(control "$name")
    click_at $((cx + 2)) $((cy + 2))
    wait_line "^selected $name\$" >/dev/null
    xdotool key Delete
    wait_gone "^control $name "
    inserted=$((inserted + 1))
    names="$names $name"
  done
done < <(grep '^tab ' "$design" | awk '{print $2, $3, $5}')
[ "$inserted" -ge 10 ] || fail "only $inserted classes were found on the component bar"
shot 6-all-inserted

# Saved from the main window: every insert was deleted again, so the file
# holds the sample's components and none of the inserted ones.
xdotool windowactivate --sync "$(main_window)" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+s
wait_line '^form .* modified 0 ' >/dev/null
wait_for_exit
saved=$(tr -d '\r' <"$work/customer_list.LMT")
for name in $names; do
  grep -Eq "^ *object $name:" <<<"$saved" && fail "$name was deleted but saved"
done
for name in $(tr -d '\r' <"$samples/customer_list.LMT" | awk '/^ *object /{ sub(":", "", $2); print $2 }'); do
  grep -Eq "^ *object $name:" <<<"$saved" || fail "the sample's $name was lost"
done
echo "design handles and inserts: handles follow every click, $inserted classes inserted visibly; screenshots in $shots"
