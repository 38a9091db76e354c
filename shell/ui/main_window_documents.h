// The main window's document commands (open, new, save, close and the close
// question of the whole program) in one place, so the window's handlers and
// its start-up call them the same way whatever does the work behind.
#pragma once

#include <QString>

namespace lum {

class TCustomLumDesignForm;
class TCustomLumForm;

// The file in a design form of its own (a report) or as the program opens
// it otherwise; the design form it opened, nullptr when none.
TCustomLumDesignForm* DocOpenFile(TCustomLumForm& main, const QString& fileName);
void DocOpenClick(TCustomLumForm& main);
void DocNewClick(TCustomLumForm& main);
void DocNewDmClick(TCustomLumForm& main);
void DocSaveClick(TCustomLumForm& main);
void DocSaveAsClick(TCustomLumForm& main);
void DocSaveAsFormFile(TCustomLumForm& main);
void DocCloseClick(TCustomLumForm& main);
void DocCloseAllClick(TCustomLumForm& main);
// Whether the program may end: every design form asked, last to first.
bool DocFormCloseQuery(TCustomLumForm& main);

}  // namespace lum
