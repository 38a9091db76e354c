// The start-up step that gives printing reports their progress window.
#pragma once

namespace lum {

// From now on every report that prints with ShowProgress shows a
// TQRProgressForm that follows its printer and closes when the run ends.
void InstallQRProgressForm();

}  // namespace lum
