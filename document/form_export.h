// Form export: a report saved as a form file is written as two files a
// developer compiles into a program of their own: a source unit declaring
// the form class with one field per component, and the form file holding the
// form as a component resource whose class is the unit's form class.
#pragma once

#include "framework/core/exceptions.h"
#include "framework/streams/stream.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace lum {

class TComponent;

// A form export that cannot be done; nothing was written.
LUM_EXCEPTION(EFormExportError, Exception);

// Text as an identifier: every character but an ASCII letter, a digit or "_"
// becomes "_", a leading digit gets "_" in front, the first character is
// upper-cased.
QString MakeIdentifier(const QString& text);

// The names an export to fileName uses.
struct TFormExportNames {
    QString unitName;  // the file's name up to its first ".", as an identifier
    QString formName;  // "frm" + unitName
    QString formFile;  // the file's folder + unitName + ".DFM"
    QString unitFile;  // the form file with ".PAS"
};
TFormExportNames FormExportNames(const QString& fileName);
// EFormExportError when the names cannot make a unit: an empty unit name,
// or a form class ("T" + form name) longer than the 255 characters a form
// file can store.
void CheckFormExportNames(const TFormExportNames& names);

// Gives every unnamed component of the form a name and every data source
// (and its data set) a design position and the name "ds" + its data set's
// name. True when a name changed.
bool MakeFormNamesUsable(TComponent* form);
// The unit's text (Windows-1252, CR LF) for the form as it stands.
QByteArray FormUnitText(const TComponent* form, const QString& unitName, bool useLoaderForm);
// Makes the names usable and writes the unit fileName (backed up, replaced
// atomically).
void WriteFormUnit(const QString& fileName, TComponent* form, bool useLoaderForm);

// Copies the component resource in source (a resource header, then "TPF0"
// and the root's class name) to target with the class replaced by
// "T" + formName. EFormExportError, and nothing written, when the data does
// not start with the signature.
void WriteFormResource(TStream& source, TStream& target, const QString& formName);

// Puts the export in place of the report files' form-file writer, and takes
// it away again.
void InstallFormExport();
void UninstallFormExport();

}  // namespace lum
