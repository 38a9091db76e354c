// Helpers of the setup forms and dialogs: the font sizes offered and the data
// sets a report can use.
#pragma once

#include "framework/core/strings.h"

#include <functional>
#include <memory>
#include <vector>

namespace lum {

class TComponent;

// Replaces the lines with the sizes 8 to 72 a font box offers (a combo box
// fills its items from them).
void FillQRFontSizes(TStrings& items);

// The open data modules of the application, whose data sets a report may
// use; none until the data-module layer installs its source.
using TQRDataModuleSource = std::function<std::vector<TComponent*>()>;
TQRDataModuleSource& QRDataModuleSource();

// One line per data set under root (component name, the data set as the
// object), recursing only into windowed controls; then, withModules, the
// data sets that sit directly in each open data module.
std::unique_ptr<TStringList> GetDataSetList(TComponent* root, bool withModules);

}  // namespace lum
