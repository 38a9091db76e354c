// Report files: a design form written as "Lumeno File 4", the report title,
// the data-module pairs and the form's component stream, in binary (LMR) or
// text (LMT); and reading them back, older streams and form files included.
// The routines take the form as a plain component so any design form fits.
#pragma once

#include "document/data_module.h"
#include "document/report_header.h"
#include "framework/streams/stream.h"

#include <functional>

namespace lum {

class TCustomLumLoadSave;

// Form Tag bits besides kTagChanged: export with the loader form, and ask for
// parameter values before a run.
inline constexpr int kTagLoaderForm = 0x01;
inline constexpr int kTagAskParams = 0x20;

// Writes the form; the kind comes from the name's last three characters:
// LMT the text form, DFM a form file, anything else the binary form. False
// for an empty name. The file is replaced atomically after its backup; on an
// error the old file stays, the form's Tag is as before and the error is raised.
bool SaveReportToFile(TComponent* form, const QString& fileName);
// The same through a load/save object (kind 1 text, 6 form file, else binary).
bool SaveReport(TComponent* form, TCustomLumLoadSave* loadSave);

// Reads a report file into an existing, empty form. False when there is no
// form or no file; a broken file raises with its message and leaves the form
// as it was.
bool LoadReportFromFile(TComponent* form, const QString& fileName);
bool LoadReport(TComponent* form, TCustomLumLoadSave* loadSave);

// Names the form "frm" + the file's base name made an identifier (a
// failing rename is ignored) and turns fileName into the form file's name:
// its folder + base + ".DFM" (FormExportNames, document/form_export.h).
void PrepareFormExport(TComponent* form, QString& fileName);

// The title the header carries: ReportTitle of the form's first or last
// TQReport; empty when it holds none.
QString ReportTitleOf(const TComponent* form, bool lastReport);
// The pairs the header carries: one per link among the form's own components
// whose module has a name.
std::vector<TDataModulePair> DataModulePairsOf(const TComponent* form);

// The module file name a report at reportFile stores: relative to the
// report's folder when the module lies in it or below it (so the folder can
// move or be shared), else moduleFile as it is. Reading takes both.
QString ModuleFileForReport(const QString& moduleFile, const QString& reportFile);

// Loads the module a report names: (owner, folder to search, module made,
// file name) -> success. The default is FindDataModuleFile.
using TDataModuleLoader =
    std::function<bool(TComponent* owner, const QString& directory, TLumDataModule*& module, const QString& fileName)>;
extern TDataModuleLoader DataModuleLoaderHook;

// Creates a module owned by owner and loads it from fileName (a relative
// name in directory, the report's folder, first), else from the file's name
// (without regard to case) in directory and then in the program's data
// folders. On failure the module is freed again and module is nullptr.
bool FindDataModuleFile(TComponent* owner, const QString& directory, TLumDataModule*& module, const QString& fileName);

// Writes a form file into stream and hands back what is still to be done
// once the form file is in place (the exporter puts the unit beside it
// then; empty: nothing). Empty until the form export installs itself;
// saving a DFM without it fails.
using TFormExporter = std::function<std::function<void()>(TComponent* form, const QString& fileName, TStream& stream)>;
extern TFormExporter FormExportHook;

}  // namespace lum
