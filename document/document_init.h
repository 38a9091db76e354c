// Start-up and shut-down of the document layer: its streamable classes and
// the program-wide component lookup that resolves references into modules.
#pragma once

namespace lum {

// Registers TLumMemo, TLumDataModule, TLumDataModuleLink and TLumReportForm
// for streaming, puts FindAppComponent in front of the component lookup and
// tells the report model which data modules are open.
void InitializeDocuments();
// Puts the previous component lookup back and withdraws the module list.
void FinalizeDocuments();

}  // namespace lum
