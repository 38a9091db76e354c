// Puts the enhanced filters into the program: each filter class takes its
// kind's place, then the settings object is made, which adds every visible
// kind to the engine's filter library after the text filters.
#pragma once

namespace lum {

// Registers the filter classes by kind and the settings component for
// streaming, then makes the settings object. Once, at start-up.
void RegisterKsQRExportFilters();

}  // namespace lum
