// The program's dialog forms run in the windows of the control layer, kept
// apart from the Qt dialogs, whose colour helpers differ from the forms'.
#include "framework/controls/form.h"
#include "framework/system/ui/qt_services.h"

namespace lum {

int TQtUiServices::RunDialog(TCustomForm& form) { return form.ShowModal(); }

}  // namespace lum
