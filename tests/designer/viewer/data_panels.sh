#!/usr/bin/env bash
# The table panel and its dialogs as a new user meets them, on a real X
# server with a window manager, in the window that hosts the panels: pick
# Orders, type an index and a master, link the master on two fields in the
# master-detail dialog, open the dialog again and find the two pairs, view
# the data (the master's grid above the orders'), and close; the window then
# prints what the table holds. Screenshots of each step are kept.
# Usage (inside xvfb-run): data_panels.sh VIEWER SAMPLES_DIR SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/../../xvfb/xvfb_common.sh"
source "$(dirname "$0")/../../xvfb/design_journal_common.sh"
out=$work/out.txt

# The screen point of the first journal line matching the pattern (its
# third and fourth fields), and a click there.
point() { wait_line "$1" | awk '{print $3, $4}'; }
click() {
  local xy
  xy=$(point "$1")
  # shellcheck disable=SC2086
  click_at $xy
}

"$program" "" >"$out" 2>"$work/errors.txt" &
app_pid=$!
activate "Data panels"

click "^item DataSets [0-9]+ [0-9]+ Orders$"
wait_line "^combo cbTableName [0-9]+ [0-9]+ orders$" >/dev/null
click "^combo cbIndex "
xdotool key ctrl+a
xdotool type --delay 30 "orders_by_customer"
wait_line "^combo cbIndex [0-9]+ [0-9]+ orders_by_customer$" >/dev/null
click "^combo cbMaster "
xdotool type --delay 30 "DsCustomers"
xdotool key Tab
wait_line "^combo cbMaster [0-9]+ [0-9]+ DsCustomers$" >/dev/null
shot 1-table-panel

click "^widget btnMasterDetail "
wait_line "^item Detail [0-9]+ [0-9]+ customer_id$" >/dev/null
shot 2-master-detail
click "^item Detail [0-9]+ [0-9]+ customer_id$"
click "^item Master [0-9]+ [0-9]+ id$"
click "^widget btnAdd "
wait_line "^item JoinedFields [0-9]+ [0-9]+ customer_id -> id$" >/dev/null
click "^item Detail [0-9]+ [0-9]+ order_date$"
click "^item Master [0-9]+ [0-9]+ customer_since$"
click "^widget btnAdd "
wait_line "^item JoinedFields [0-9]+ [0-9]+ order_date -> customer_since$" >/dev/null
shot 3-two-pairs
click "^widget btnOk "
wait_gone "^window Master detail"

click "^widget btnMasterDetail "
wait_line "^item JoinedFields [0-9]+ [0-9]+ customer_id -> id$" >/dev/null
wait_line "^item JoinedFields [0-9]+ [0-9]+ order_date -> customer_since$" >/dev/null
shot 4-pairs-again
click "^widget btnOk "
wait_gone "^window Master detail"

click "^widget btnShowData "
wait_line "^window DataSet Visible" >/dev/null
wait_line "^widget btnCancel " >/dev/null
shot 5-stacked-grids
click "^widget btnOk "
wait_gone "^window DataSet Visible"

focus_window "$(xdotool search --onlyvisible --name "^Data panels" | tail -n 1)"
xdotool key --clearmodifiers alt+F4
wait_until "the window did not end" app_ended
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the window ended with status $status: $(cat "$work/errors.txt")"
expected="Orders: TTable Database=LumenoDemo TableName=orders IndexName=orders_by_customer MasterSource=DsCustomers MasterFields=id;customer_since"
grep -qxF "$expected" "$out" || fail "the table holds: $(cat "$out")"
echo "data panels: index, master and two linked fields set, shown again and written; screenshots in $shots"
