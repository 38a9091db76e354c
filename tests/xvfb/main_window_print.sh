#!/usr/bin/env bash
# Two reports and /print on the command line: each opens in a design form
# and prints once (into the PDF printer's folder, the machine has no
# printer), and the main window stays until it is closed.
# Usage (inside xvfb-run): main_window_print.sh PROGRAM SAMPLES_DIR SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/xvfb_common.sh"

cp "$samples/customer_list.LMT" "$work/a.LMT"
cp "$samples/customer_list.LMT" "$work/b.LMT"
# Their data module beside them: nothing of them is left out on reading.
cp "$samples/lumeno_demo.LMD" "$work/"
# No printer dialog: the runs go straight to the printer.
mkdir -p "$XDG_CONFIG_HOME/QReportLumeno"
cat >"$XDG_CONFIG_HOME/QReportLumeno/registry.ini" <<'INI'
[Software\Haldorn\QrLumeno\5.0\Config]
FirstTime=False
SetupPrint=False
INI
cd "$work"
"$program" "$work/a.LMT" "$work/b.LMT" /print >"$work/out.txt" 2>&1 &
app_pid=$!

prints() { grep -c '^Printed to' "$work/out.txt" || true; }
two_printed() {
  app_running || { cat "$work/out.txt" >&2; fail "the program ended"; }
  [ "$(prints)" -ge 2 ]
}
wait_until "the two reports did not print" two_printed
shot 1-printed
app_running || fail "the main window did not stay"
main_window >/dev/null
ls "$XDG_DATA_HOME/qrlumeno/printed/"*.pdf >/dev/null 2>&1 || fail "no PDF was written"
wait_for_exit
# Counted once the program has ended, so a late third print is counted too.
[ "$(prints)" -eq 2 ] || fail "a report printed more than once: $(cat "$work/out.txt")"
echo "main window print: two reports printed once each, the main window stayed; screenshots in $shots"
