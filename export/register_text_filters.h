// Puts the engine's text filters into the filter library; the program and
// the tools call it once at start-up, before other filters are added.
#pragma once

namespace lum {

class TQRExportFilterLibrary;

// Adds the CSV, HTML and text filters, in that order.
void RegisterTextExportFilters(TQRExportFilterLibrary& library);
// The same for the program's filter library.
void RegisterTextExportFilters();

}  // namespace lum
