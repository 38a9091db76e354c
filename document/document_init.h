// Start-up and shut-down of the document layer: its streamable classes, the
// program-wide component lookup that resolves references into modules, the
// data-set adapters and the shared texts of the language in force.
#pragma once

namespace lum {

// Registers TLumMemo, TLumDataModule, TLumDataModuleLink, TLumReportForm and
// TLanguage for streaming, puts FindAppComponent in front of the component
// lookup, tells the report model which data modules are open, puts in the
// adapter of tables and queries and keeps the shared texts current.
void InitializeDocuments();
// Undoes it: the previous component lookup back, the module list withdrawn,
// the adapters freed and the shared texts left alone.
void FinalizeDocuments();

}  // namespace lum
