// Label sheets: definitions of sheets of labels, kept in groups in the
// label file; a sheet applied to a report; and the run of a label report
// that starts at a chosen label and prints each record several times.
#pragma once

#include "engine/model/report.h"
#include "framework/core/exceptions.h"
#include "framework/system/ini_file.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace lum {

class TDataSet;
class TQRChildBand;
class TQRCustomBand;

// A change to the label file that cannot be made; the file is as it was.
LUM_EXCEPTION(ELabelSheetError, Exception);

// One sheet; lengths in tenths of a millimetre.
struct TLumEtikInfo {
    QString guid;
    int paper = 0;  // 1..27 of the engine's paper sizes
    QString name;
    int top = 0;
    int left = 0;
    int width = 0;
    int hpitch = 0;  // label width + the space between columns
    int columns = 0;
    int rows = 0;
    int vpitch = 0;  // label height

    // Values a sheet can be applied and run with.
    bool Valid() const;
    // The name as listed: "(invalid)" follows one that is not valid.
    QString ListedName() const;
};

// The file's value: paper;top;left;width;hpitch;vpitch;columns;rows;name.
TLumEtikInfo ParseEtikInfo(const QString& guid, const QString& value);
QString EtikInfoValue(const TLumEtikInfo& info);
// A name the file can hold as a key or in a value.
bool IsValidLabelName(const QString& name);

// Lengths as the dialogs show them: millimetres or inches.
double ShownLength(int tenths, bool millimetres);
int StoredLength(double shown, bool millimetres);
// "%.2F mm" / "%.2F inch" of a value already shown in that unit.
QString LengthText(double shown, bool millimetres);
QString LengthFormat(bool millimetres);

// The label file: read from the user's copy when there is one, else from
// the shipped one; every write goes to the user's copy, made from the
// shipped file first.
class TLabelLibrary {
public:
    TLabelLibrary(QString readFile, QString writeFile);
    // The program's label file in its places.
    static std::unique_ptr<TLabelLibrary> Open();

    QStringList GroupNames() const;
    QString GroupGuid(const QString& name) const;
    // The group's sheets, sorted by name; empty for an unknown group.
    std::vector<TLumEtikInfo> Definitions(const QString& groupName) const;

    // ELabelSheetError for a bad or taken name, or when the file cannot be
    // written.
    QString AddGroup(const QString& name);
    void RenameGroup(const QString& oldName, const QString& newName);
    void DeleteGroup(const QString& name);
    void WriteDefinition(const QString& groupName, const TLumEtikInfo& info);
    void DeleteDefinition(const QString& groupName, const QString& guid);

    const QString& WriteFile() const { return writeFile_; }

private:
    TIniFile& ForWriting();
    template <class F>
    void Write(F change);

    std::unique_ptr<TIniFile> file_;
    QString writeFile_;
};

// Gives the report the sheet's page: margins, columns, paper, column space,
// and a detail band one label high (made when missing).
void ApplyLabelSheet(TCustomQReport* report, const TLumEtikInfo& sheet);

// Labels down a page: the printable length without page header and footer
// over the detail height; 1 without a detail band or with no height.
int LabelRows(const TCustomQReport* report);
// The number of the label in row and column, counted down each column.
inline int LabelNumber(int row, int column, int rows) { return row + rows * column + 1; }

// The run of a label report from label start with copies of each record:
// while it lives the report asks for its data through it, blank labels come
// first, and each record is printed copies times. Without a detail band, or
// for start 1 and one copy, it changes nothing. Its end puts the report back
// as it was.
class TLabelRunDriver {
public:
    TLabelRunDriver(TCustomQReport* report, int start, int copies);
    ~TLabelRunDriver();
    TLabelRunDriver(const TLabelRunDriver&) = delete;
    TLabelRunDriver& operator=(const TLabelRunDriver&) = delete;

    bool Installed() const { return installed_; }
    void NeedData(TObject* sender, bool& moreData);

private:
    TCustomQReport* report_;
    TQRCustomBand* detail_ = nullptr;
    TQRChildBand* blank_ = nullptr;
    TQRChildBand* ownChild_ = nullptr;
    TDataSet* dataSet_ = nullptr;
    TQRNeedDataEvent needData_;
    double detailHeight_ = 0;
    int skip_ = 0;
    int copy_ = 0;
    int copies_ = 1;
    bool installed_ = false;
    bool opened_ = false;
};

}  // namespace lum
