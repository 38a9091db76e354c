// The desktop's data-set panels and data viewer: the table and query panels
// join the edit manager (tables first), and the run road shows a report's
// data set in the viewer when its adapter asks for it.
#pragma once

namespace lum {

void RegisterDataPanels();

}  // namespace lum
