#!/usr/bin/env bash
# Extra > Language as a person uses it: choosing German re-captions the main
# window, an untitled design form and the open preview at once; the choice
# is kept for the next start; choosing English brings every text back. What
# the windows show is read from the design journal (titles, menu bar, the
# preview's commands and status) and the preview's journal; the screenshots
# of each step are kept for a person to look at.
# Usage (inside xvfb-run): language.sh PROGRAM SAMPLES_DIR SHOTS_DIR
set -euo pipefail
source "$(dirname "$0")/xvfb_common.sh"
source "$(dirname "$0")/design_journal_common.sh"
ini=$XDG_CONFIG_HOME/QReportLumeno/registry.ini

# Keys typed into the main window, as a person types them.
main_keys() {
  local wid
  wid=$(main_window)
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.2
  done
}

"$program" "$samples/customer_list.LMT" >"$work/out.txt" 2>&1 &
app_pid=$!
wait_line '^menu &File$' >/dev/null
wait_line '^window Customer list' >/dev/null

# A new report: its form is untitled.
main_keys alt+f n
wait_line '^window Untitled' >/dev/null

# The customer list in its preview, which stays open meanwhile.
activate '^Customer list - '
main_keys alt+f v
wait_for "page 1 of"
wait_line '^action NextPage > Next page$' >/dev/null
wait_line '^status Page 1 of ' >/dev/null
shot 1-english

# Extra > Language > Deutsch.
main_keys alt+x l b
wait_line '^menu &Datei$' >/dev/null
wait_line '^menu E&xtra$' >/dev/null
wait_line '^window Unbenannt' >/dev/null
wait_line '^action NextPage > Nächste Seite$' >/dev/null
wait_line '^status Seite 1 von ' >/dev/null
wait_line '^tab [0-9]+ [0-9]+ [01] Bänder$' >/dev/null
wait_gone '^menu &File$'
shot 2-german

# Escape in the preview (titled as the report alone; its design form's
# title goes on with the program's name) closes it.
activate '^Customer list$'
xdotool key Escape
wait_gone '^action NextPage '
wait_for_exit
grep -qi '^Language=DEU$' "$ini" || fail "the choice of German was not saved"

# The next start is in German at once; English again brings the texts back.
"$program" >"$work/out2.txt" 2>&1 &
app_pid=$!
wait_line '^menu &Datei$' >/dev/null
main_window >/dev/null
wait_line '^tab [0-9]+ [0-9]+ [01] Bänder$' >/dev/null
shot 3-german-after-restart
main_keys alt+x s a
wait_line '^menu &File$' >/dev/null
wait_line '^tab [0-9]+ [0-9]+ [01] Bands$' >/dev/null
wait_gone '^menu &Datei$'
shot 4-english-again
wait_for_exit
grep -qi '^Language=ENG$' "$ini" || fail "the choice of English was not saved"
echo "language: German re-captioned the main window, the untitled form and the preview, kept after a restart, English again; screenshots in $shots"
