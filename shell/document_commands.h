// The main window's document commands: opening every kind of file the
// program knows from one entry point (LumOpenFile), new reports and data
// modules, Save / Save As / Save as form file / Close on the current root,
// the Reopen menu, and the close query that ends the program (design forms
// first, then data modules).
//
// They work on any main window (TCustomLumForm), with the design forms the
// design-form factory makes; the desktop installs TfrmLumDesign there and a
// modal preview for saved pages. A data module opened or made here is shown
// by the database manager; without one the command says it is not
// available and makes nothing.
#pragma once

#include <QString>

#include <functional>

namespace lum {

class TComponent;
class TCustomLumDesignForm;
class TCustomLumForm;
class TLumDataModule;
class TMenuItem;
class TObject;
class TQRPrinter;
class TQReport;

// Makes a design form owned by owner (it joins the main window's design
// forms); the default makes the headless TCustomLumDesignForm.
using TDesignFormFactory = std::function<TCustomLumDesignForm*(TComponent* owner)>;
TDesignFormFactory& DesignFormFactory();
// Shows the pages of a saved report modally; empty: saved pages cannot be
// shown (the user is told).
using TSavedPagesPreview = std::function<void(TQRPrinter& printer)>;
TSavedPagesPreview& SavedPagesPreview();
// The start-up report setup applied to every new report; empty while there
// is none.
using TNewReportSetup = std::function<void(TQReport* report)>;
TNewReportSetup& NewReportSetup();

// The form-file question refused for a report that uses data modules.
inline constexpr char kTextFormFileNoModules[] =
    "Only reports without DataModules are supported right now.\nDataModule support wil come later.";
inline constexpr char kTextNoFormExport[] = "Form files cannot be written: the form export is not installed";

// Opens fileName by its extension: the design form (reports, imported
// layouts) or data module it is in, shown and focused when open already;
// nullptr for saved pages (shown modally), unknown kinds and every failure
// (told to the user; no form is left behind and the recent lists are as
// they were).
TComponent* LumOpenFile(TCustomLumForm& main, const QString& fileName);
// The open dialog (last open folder, every openable kind); the chosen file
// is opened and its folder becomes the last open folder.
TComponent* LumOpenClick(TCustomLumForm& main);

// Whether the database manager's window is there to show data modules;
// without it New data module and opening one say they are not available
// and make nothing.
bool DataManagerInstalled();

// A new, empty design form, the active one; its report takes the
// configured character set.
TCustomLumDesignForm* NewDesignForm(TCustomLumForm& main);
// The New command: a new design form, shown, with the new-report setup.
TCustomLumDesignForm* LumNewClick(TCustomLumForm& main);
// The New data module command.
TLumDataModule* LumNewDmClick(TCustomLumForm& main);

// The current root's data module: the root itself, or the module the
// database manager shows; nullptr otherwise.
TLumDataModule* CurrentDataModule(TCustomLumForm& main);

// Save family on the current root (a design form or a data module); false
// when nothing was saved. Write errors are shown; a failed save leaves the
// file and the document's modified state as they were.
bool LumSaveClick(TCustomLumForm& main);
bool LumSaveAsClick(TCustomLumForm& main);
// Save as form file: the report saved first, then the form-file question,
// then the form file written; the report's own file name stays.
bool SaveAsFormFile(TCustomLumForm& main);
// Not available: a beep.
void LumSaveAllClick(TCustomLumForm& main);
// The active design form's close (its question first).
void LumCloseClick(TCustomLumForm& main);
// Closes every document as the program's end would; the program goes on.
bool LumCloseAllClick(TCustomLumForm& main);
// Design forms from the last to the first, each asked (one that refuses
// ends the query, later forms and the modules untouched); then each data
// module from the last to the first: shown when changed, asked, freed and
// its file put on the data-module recent list. True when all are closed.
bool FormCloseQuery(TCustomLumForm& main);

// Rebuilds the Reopen submenu from the main window's recent lists: one item
// per file not open ("&A path", hint the path), separators between lists.
// Items are kept and reused, so a rebuild from inside a Reopen click is safe.
void RebuildReopenMenu(TCustomLumForm& main, TMenuItem* reopen);
// A Reopen item's click: the sender's hint when it is a menu item, else the
// first recent report.
TComponent* miReOpenClick(TCustomLumForm& main, TObject* sender);
// The entry at index of the Reopen menu as RebuildReopenMenu lays it out
// (separators not counted); out of range: the first recent report.
TComponent* ReOpenFile(TCustomLumForm& main, int index);
// Opens the first recent report; one that fails to load leaves the list.
TCustomLumDesignForm* LumReOpenLastReportClick(TCustomLumForm& main);

}  // namespace lum
