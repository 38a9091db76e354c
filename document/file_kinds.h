// The file kinds the program opens and saves, told apart by extension, and
// the filter of the open dialog built from their descriptions.
#pragma once

#include <QString>

namespace lum {

// Kind numbers; they are stored in load/save objects and compared by value.
enum TLumFileKind : int {
    fkNone = 0,
    fkReportText = 1,    // LMT
    fkReportBinary = 2,  // LMR
    fkDataModule = 3,    // LMD
    fkPreview = 4,       // QRP, saved pages
    fkQrEditor = 5,      // QR, stream of the older editor, no header
    fkFormFile = 6,      // DFM, form export, also read as an old report
    fkLfd = 7,           // accepted, but no reader and no filter entry
};

// The kind of an extension (with or without its dot, any case); fkNone
// when unknown.
TLumFileKind FileKindOfExt(const QString& ext);
// The kind of a file name by its extension.
TLumFileKind FileKindOfName(const QString& fileName);
// The extension of a kind in upper case without the dot ("LMR"); empty for fkNone.
QString FileKindExt(TLumFileKind kind);

// The five descriptions the open dialog's filter is built from: report,
// data module, saved pages, older editor report, form file (index 0..4).
QString FileKindDescription(int index);
// A language change replaces the first two.
void SetFileKindDescriptions(const QString& report, const QString& dataModule);

// The open dialog's filter: all openable kinds first, then one pair per kind.
QString OpenDialogFilter();

// The extension new reports get ("LMR" unless changed).
QString DefaultReportExt();
void SetDefaultReportExt(const QString& ext);

}  // namespace lum
