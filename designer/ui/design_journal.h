// A journal of what the design windows show, for checking the designer as a
// user drives it (the xvfb tests): set QRLUMENO_DESIGN_JOURNAL to a file and
// the program keeps in it, rewritten whenever something changes, where the
// component bar's tabs and buttons and the push buttons sit on the screen,
// and, for every design form, where each control of its report is, which
// are selected, the zoom and the modified mark. Nothing is written otherwise.
#pragma once

#include <QString>

namespace lum {

// Starts the journal into fileName when it is not empty; once per program.
void StartDesignJournal(const QString& fileName);

}  // namespace lum
