#!/usr/bin/env bash
# The memo, script and rich-text editors as a person meets them, on a real X
# server with a window manager: two lines typed into a memo and taken with
# Alt+O; the script dialog cancelled with Escape, keeping its own place; a
# word processor's file in the rich-text editor with a word made bold, a
# paragraph indented by dragging the ruler's first-line marker and words
# typed, taken with OK; the word processor then reads every word back.
# Each step waits on the design journal. Screenshots are kept.
# Usage (inside xvfb-run): text_editors.sh VIEWER FIXTURES_DIR SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/../../xvfb/xvfb_common.sh"
fixtures=$samples
export QRLUMENO_DESIGN_JOURNAL=$journal
out=$work/answer.txt

show() {
  rm -f "$journal"
  "$program" "$@" >"$out" 2>"$work/errors.txt" &
  app_pid=$!
}
journal_has() { [ -f "$journal" ] && grep -q "$1" "$journal"; }
wait_journal() { wait_until "the journal never showed '$1'" journal_has "$1"; }
# The centre of a journalled widget: "X Y".
centre_of() { grep "^widget $1 " "$journal" | tail -n 1 | awk '{print $3, $4}'; }
registry=$XDG_CONFIG_HOME/QReportLumeno/registry.ini

# A memo: two lines typed after the text, Alt+O takes them.
printf 'first line\n' >"$work/memo.txt"
show memo "$work/memo.txt"
wait_journal '^window Memo editor'
activate "Memo editor"
shot 1-memo
xdotool key ctrl+End Return
xdotool type --delay 30 "typed one"
xdotool key Return
xdotool type --delay 30 "typed two"
shot 2-memo-typed
xdotool key alt+o
wait_for_viewer_end
# The code editor ends every line with CR LF.
tr -d '\r' <"$out" >"$work/memo.out"
grep -qx "result=ok" "$work/memo.out" || fail "the memo dialog gave: $(cat "$out")"
grep -qx "typed one" "$work/memo.out" && grep -qx "typed two" "$work/memo.out" ||
  fail "the memo lost the typed lines: $(cat "$out")"
grep -q '^\[Software\\Haldorn\\QrLumeno\\5.0\\MEMO\]' "$registry" || fail "the memo dialog kept no place"

# The script dialog: its own place under "Script", Escape cancels.
show script "$work/memo.txt"
wait_journal '^window VB Script'
activate "VB Script"
shot 3-script
xdotool key Escape
wait_for_viewer_end
grep -qx "result=cancel" "$out" || fail "Escape did not cancel the script dialog: $(cat "$out")"
grep -q '^\[Software\\Haldorn\\QrLumeno\\5.0\\Script\]' "$registry" || fail "the script dialog kept no place of its own"

# The rich-text editor on a word processor's file.
cp "$fixtures/lo_formatting.rtf" "$work/doc.rtf"
show rtf "$work/doc.rtf"
wait_journal '^widget FirstInd '
activate "Untitled - QReport Lumeno"
shot 4-rtf
# The first word selected and made bold.
xdotool key ctrl+Home ctrl+shift+Right
read -r x y <<<"$(centre_of BoldButton)"
xdotool mousemove "$x" "$y" click 1
wait_journal '^status Modified'
# The caret into the paragraph "Double spaced" (the line above the last
# paragraph is its second), its first line indented 30 pixels by the
# ruler's marker.
xdotool key ctrl+End Up
read -r x y <<<"$(centre_of FirstInd)"
xdotool mousemove "$x" "$y" mousedown 1 mousemove $((x + 10)) "$y" mousemove $((x + 30)) "$y" mouseup 1
xdotool key ctrl+End
xdotool type --delay 30 " Typed at the end."
shot 5-rtf-edited
read -r x y <<<"$(centre_of btnOk)"
xdotool mousemove "$x" "$y" click 1
wait_for_viewer_end
grep -qx "result=ok" "$out" || fail "the rich-text editor gave: $(head -c 300 "$out")"
tail -n +2 "$out" >"$work/edited.rtf"
grep -q '\\b Plain' "$work/edited.rtf" || fail "the first word is not bold: $(head -c 600 "$work/edited.rtf")"
grep -q '\\fi[1-9][0-9]*[^0-9].*Double spaced' "$work/edited.rtf" || fail "the paragraph was not indented"
if command -v soffice >/dev/null; then
  soffice -env:UserInstallation=file://$work/lo-profile --headless --convert-to txt --outdir "$work/txt" \
    "$work/edited.rtf" >/dev/null 2>&1 || fail "the word processor could not read the edited file"
  for words in "Plain bold italic" "Centred in Times" "Double spaced line one" "Typed at the end."; do
    grep -q "$words" "$work/txt/edited.txt" || fail "the word processor misses '$words': $(cat "$work/txt/edited.txt")"
  done
fi
echo "text editors: memo lines typed and kept, script cancelled with its own place, rich text bold, indented and" \
  "read back; screenshots in $shots"
