// A journal of what the preview windows show, for checking the program as a
// user drives it (the xvfb tests): set QRLUMENO_PREVIEW_JOURNAL to a file and
// the program appends, whenever a preview shows another page or zoom, the
// page number, the zoom and the texts that page draws, and where its tool-bar
// buttons sit on the screen whenever they move. Nothing is written otherwise.
#pragma once

#include <QString>

namespace lum {

// Starts the journal into fileName when it is not empty; once per program.
void StartPreviewJournal(const QString& fileName);

}  // namespace lum
