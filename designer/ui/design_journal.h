// A journal of what the design windows show, for checking the designer as a
// user drives it (the xvfb tests): set QRLUMENO_DESIGN_JOURNAL to a file and
// the program keeps in it, rewritten whenever something changes, where the
// component bar's tabs and buttons, the push buttons, the named combo boxes
// (with their text), the rows of named lists, the named line edits (colour
// and text) and check boxes (state) sit on the screen; each window's title,
// menu bar, named tool-bar
// commands and status texts; the main window's speed bars (docked, collapsed
// or floating, their grips, ends, buttons with their commands and the
// strip's tabs); and, for every design form, where each control of its
// report is, which are selected, the zoom and the modified mark; every
// window with its frame and title, and the hint showing. Nothing is written
// otherwise.
#pragma once

#include <QString>

namespace lum {

// Starts the journal into fileName when it is not empty; once per program.
void StartDesignJournal(const QString& fileName);

// A widget whose Boolean property of this name is true is listed with its
// object name and centre, as the named push buttons are.
inline constexpr char kJournalWidget[] = "lumJournal";

}  // namespace lum
