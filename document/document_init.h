// Start-up and shut-down of the document layer: its streamable classes and
// the program-wide component lookup that resolves references into modules.
#pragma once

namespace lum {

// Registers TLumMemo, TLumDataModule, TLumDataModuleLink and TLumReportForm
// for streaming and puts FindAppComponent in front of the component lookup.
void InitializeDocuments();
// Puts the previous component lookup back.
void FinalizeDocuments();

}  // namespace lum
