// The program's start-up, the one place that says what the program is made
// of. StartUpCore registers everything the headless core knows: the classes
// report and module files name (reports, bands, printables, data sets and
// their fields, data modules and links), the expression functions and the
// global environment, the export filters and the document layer's component
// lookup. The render tool, the tests and the benchmarks call it; the desktop
// program calls StartUpDesktop (shell/ui), which adds its windows, the
// designer's registrations and the code editor with its highlighters.
#pragma once

#include <QString>

namespace lum {

// Runs once; later calls do nothing. Needs a QGuiApplication.
void StartUpCore();

// Applies the language the configuration names (its value "Language") from
// the language files "Layout.*"; without one the built-in texts stay. A
// language that cannot be loaded changes nothing; false with *error saying
// why.
bool ApplyConfiguredLanguage(QString* error = nullptr);

}  // namespace lum
