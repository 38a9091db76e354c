#!/usr/bin/env bash
# The shell's small dialogs as a person meets them, on a real X server with
# a window manager: the save question answered No with its accelerator, the
# changed data module's question closed with Escape, and the form-file
# dialog given another file name and confirmed with Enter. Screenshots of
# each are kept for a person to look at.
# Usage (inside xvfb-run): shell_dialogs.sh VIEWER SAMPLES_DIR SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/../../xvfb/xvfb_common.sh"
out=$work/answer.txt

# Runs the viewer on one dialog in the background.
show() {
  "$program" "$1" >"$out" 2>"$work/errors.txt" &
  app_pid=$!
}
answered() {
  wait_for_viewer_end
  grep -qx "$1" "$out" || fail "expected '$1', the dialog gave: $(cat "$out") $(cat "$work/errors.txt")"
}

show ync
activate "Question"
shot 1-save-changes
xdotool key alt+n
answered "result=7"

show module
activate "Question"
shot 2-module-changed
xdotool key Escape
answered "result=2"

show dfm
activate "SaveAs Delphi"
shot 3-form-file
xdotool key ctrl+a
xdotool type --delay 30 "/tmp/frmOther.DFM"
shot 4-form-file-named
xdotool key Return
answered "result=1"
grep -qx "FormType=0 FileName=/tmp/frmOther.DFM" "$out" || fail "the dialog kept: $(cat "$out")"
echo "shell dialogs: No, Escape and Enter answered as pressed; screenshots in $shots"
