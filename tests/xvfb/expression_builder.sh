#!/usr/bin/env bash
# The expression builder as a person reaches it from the inspector: the
# sample report's summary expression is clicked, the inspector's expression
# button opens the builder, COPY is chosen from the function page, its three
# arguments typed, the call inserted in place of the old expression and
# taken with OK; the report is saved from the main window. The render tool
# prints the saved report as text: the summary now reads "ab".
# Usage (inside xvfb-run): expression_builder.sh PROGRAM SAMPLES_DIR SHOTS_DIR RENDER_PROGRAM
set -euo pipefail
source "$(dirname "$0")/xvfb_common.sh"
source "$(dirname "$0")/design_journal_common.sh"
render=$4

cp "$samples/customer_list.LMT" "$samples/lumeno_demo.LMD" "$work/"
out=$work/customer_list.LMT
cd "$work"

"$program" "$out" &
app_pid=$!

# "x y" of a named push button or list row of any window.
widget() { wait_line "^widget $1 " | awk '{print $3, $4}'; }
item() { wait_line "^item $1 [0-9]+ [0-9]+ $2\$" | awk '{print $3, $4}'; }

wait_line '^form .* zoom 100$' >/dev/null
read -r cx cy _ _ < <(control CustomerCount)
click_at $((cx + 5)) $((cy + 3))
wait_line '^selected CustomerCount$' >/dev/null
shot 1-expression-selected

read -r ex ey < <(widget ExprBuilder)
click_at "$ex" "$ey"
wait_line '^window Expression Wizard$' >/dev/null
read -r fx fy < <(widget btnFunction)
shot 2-builder-opened

click_at "$fx" "$fy"
read -r ix iy < <(item lbFunctions COPY)
click_at "$ix" "$iy"
read -r gx gy < <(widget btnContinue)
shot 3-copy-chosen
click_at "$gx" "$gy"

# Each argument's edit sits left of its "..." button.
args=("'abc'" 1 2)
for n in 1 2 3; do
  read -r ax ay < <(widget "btnArgument$n")
  click_at $((ax - 60)) "$ay"
  xdotool type --delay 20 "${args[$((n - 1))]}"
done
shot 4-arguments-typed
read -r px py < <(widget btnParametersOK)
click_at "$px" "$py"

# Back on the main page, OK lies below and left of Validate.
read -r vx vy < <(widget btnValidate)
shot 5-call-inserted
click_at $((vx - 87)) $((vy + 85))
wait_gone '^window Expression Wizard$'
shot 6-builder-closed

focus_window "$(main_window)"
xdotool key --clearmodifiers ctrl+s
saved() { grep '^form ' "$design" | tail -n 1 | grep -q ' modified 0 '; }
wait_until "Save left the report modified" saved
shot 7-saved
tr -d '\r' <"$out" | grep -Fq "Expression = 'COPY(''abc'',1,2)'" || fail "the saved report lacks the built expression"

wait_for_exit

"$render" "$out" --export "$work/saved.txt" || fail "the render tool could not print the saved report"
grep -Eq '^ *ab *$' "$work/saved.txt" || fail "the printed summary does not read ab: $(tail -n 5 "$work/saved.txt")"
grep -q 'Customers:' "$work/saved.txt" && fail "the old summary expression still prints"
echo "expression builder: COPY('abc',1,2) built from the inspector, saved and printed as ab; screenshots in $shots"
