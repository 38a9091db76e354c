// The program's start-up, in the order the layers depend on each other:
// what reports are made of registers for streaming, the document layer
// and the export filters come in, the program's expression environment
// starts its clock, the desktop's services, form windows, the preview, the
// progress window and the report-file runner are installed.
#pragma once

namespace lum {

// Runs once; later calls do nothing. Needs the QApplication.
void StartUpProgram();

}  // namespace lum
