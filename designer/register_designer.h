// The designer's start-up registration: the palette pages "Bands",
// "Controls" and "Extra" (named by the language in force at that moment),
// the classes only report files name, the data-set field classes, the
// palette hints that follow the language, and the report's component
// editor.
#pragma once

namespace lum {

// Runs once; later calls do nothing. The headless core (StartUpCore) is
// expected to have run.
void RegisterDesigner();

// The palette part alone: the pages and the classes only files name, with
// their hints (tests fill an emptied registry again with it).
void RegisterDesignerPalette();

// Sets every palette hint from the language in force; registered as a
// language callback by RegisterDesigner.
void UpdatePaletteHints();

}  // namespace lum
