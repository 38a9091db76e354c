// Placeholder of the design form's key table so the designer links; the
// designer-input branch replaces this file with the real one.
#include "designer/ui/lum_design.h"

namespace lum {

void TfrmLumDesign::FormKeyDown(TObject*, uint16_t&, TShiftState) {}

}  // namespace lum
